import { jsx as _jsx } from "react/jsx-runtime";
import { createContext, useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { useAuth } from '../accounts/AuthProvider';
import { supabase } from '../data/supabase';
const ProfileContext = createContext(null);
export function ProfileProvider({ children }) {
    const { profile, organization, session, refreshProfile } = useAuth();
    const [drawerOpen, setDrawerOpen] = useState(false);
    // The drawer belongs to a signed-in user: it closes whenever the session ends.
    useEffect(() => {
        if (!session)
            setDrawerOpen(false);
    }, [session]);
    const updateProfile = useCallback(async (name, jobTitle) => {
        if (!session)
            return;
        const { error } = await supabase
            .from('profiles')
            .update({ name: name.trim(), job_title: jobTitle.trim() })
            .eq('id', session.user.id);
        if (error)
            throw new Error(`Das Profil konnte nicht gespeichert werden: ${error.message}`);
        await refreshProfile();
    }, [session, refreshProfile]);
    const value = useMemo(() => ({
        profile: { name: profile?.name ?? '', role: profile?.job_title ?? '', company: organization?.name ?? '' },
        drawerOpen,
        openDrawer: () => setDrawerOpen(true),
        closeDrawer: () => setDrawerOpen(false),
        updateProfile,
    }), [profile, organization, drawerOpen, updateProfile]);
    return _jsx(ProfileContext.Provider, { value: value, children: children });
}
export function useProfile() {
    const v = useContext(ProfileContext);
    if (!v)
        throw new Error('useProfile outside ProfileProvider');
    return v;
}

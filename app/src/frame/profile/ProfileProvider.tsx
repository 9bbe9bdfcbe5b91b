import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { supabase } from '../../data/backend/supabase';

interface ProfilAnzeige {
  name: string;
  role: string;
  company: string;
}

interface ProfileValue {
  profile: ProfilAnzeige;
  drawerOpen: boolean;
  openDrawer: () => void;
  closeDrawer: () => void;
  updateProfile: (name: string, jobTitle: string) => Promise<void>;
}

const ProfileContext = createContext<ProfileValue | null>(null);

export function ProfileProvider({ children }: { children: ReactNode }) {
  const { profile, organization, session, refreshProfile } = useAuth();
  const [drawerOpen, setDrawerOpen] = useState(false);

  // The drawer belongs to a signed-in user: it closes whenever the session ends.
  useEffect(() => {
    if (!session) setDrawerOpen(false);
  }, [session]);

  const updateProfile = useCallback(
    async (name: string, jobTitle: string) => {
      if (!session) return;
      const { error } = await supabase
        .from('profiles')
        .update({ name: name.trim(), job_title: jobTitle.trim() })
        .eq('id', session.user.id);
      if (error) throw new Error(`Das Profil konnte nicht gespeichert werden: ${error.message}`);
      await refreshProfile();
    },
    [session, refreshProfile],
  );

  const value = useMemo<ProfileValue>(
    () => ({
      profile: { name: profile?.name ?? '', role: profile?.job_title ?? '', company: organization?.name ?? '' },
      drawerOpen,
      openDrawer: () => setDrawerOpen(true),
      closeDrawer: () => setDrawerOpen(false),
      updateProfile,
    }),
    [profile, organization, drawerOpen, updateProfile],
  );
  return <ProfileContext.Provider value={value}>{children}</ProfileContext.Provider>;
}

export function useProfile(): ProfileValue {
  const v = useContext(ProfileContext);
  if (!v) throw new Error('useProfile outside ProfileProvider');
  return v;
}

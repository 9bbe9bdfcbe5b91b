// Notifications bound to the session: the activity listener while signed in to a business, and
// this device's push subscription kept current once notifications are allowed.
import { useEffect } from 'react';
import { useAuth } from '../../accounts/session/AuthProvider';
import { setupActivityListeners, teardownActivityListeners } from './listeners';
import { pushMoeglich, registerPushToken } from './push';

export function Benachrichtigungen() {
  const { session, organization } = useAuth();
  const userId = session?.user.id;
  const organizationId = organization?.id;
  useEffect(() => {
    if (!userId || !organizationId) return;
    setupActivityListeners(organizationId, userId);
    if (pushMoeglich() && Notification.permission === 'granted') void registerPushToken();
    return teardownActivityListeners;
  }, [userId, organizationId]);
  return null;
}

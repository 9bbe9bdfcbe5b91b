import { lazyScreen, type RouteRow } from '../../frame/routing/tabelle';

// (auth): sign-in, registration, recovery; no prefix in the visible path.
export const AUTH_ROUTES: readonly RouteRow[] = [
  { path: '', screen: lazyScreen(() => import('./Welcome'), 'Welcome') },
  { path: 'login', screen: lazyScreen(() => import('./Login'), 'Login') },
  { path: 'register', screen: lazyScreen(() => import('./Register'), 'Register') },
  { path: 'invite-code', screen: lazyScreen(() => import('./InviteCode'), 'InviteCode') },
  { path: 'forgot-password', screen: lazyScreen(() => import('./ForgotPassword'), 'ForgotPassword') },
  { path: 'reset-password', screen: lazyScreen(() => import('./ResetPassword'), 'ResetPassword') },
  { path: 'passwort-erneuern', screen: lazyScreen(() => import('./PasswortErneuern'), 'PasswortErneuern') },
];

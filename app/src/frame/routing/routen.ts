// Route groups and their visible paths. The decisions speak in group segments
// ("(auth)", "(go)", "(operations)", "shared"); the browser shows "/", "/go", "/operations".
export type Gruppe = '(auth)' | '(go)' | '(operations)' | 'shared' | 'modal';

const SICHTBAR: Record<string, Gruppe> = { go: '(go)', operations: '(operations)', shared: 'shared', modal: 'modal' };
const PRAEFIX: Record<Gruppe, string> = {
  '(auth)': '',
  '(go)': '/go',
  '(operations)': '/operations',
  shared: '/shared',
  modal: '/modal',
};

// "/operations/baustellen/42" -> ["(operations)", "baustellen", "42"]; "/login" -> ["(auth)", "login"].
export function segmente(pathname: string): string[] {
  const teile = pathname.split('/').filter((t) => t !== '');
  const gruppe = teile.length > 0 ? SICHTBAR[teile[0]] : undefined;
  if (gruppe) return [gruppe, ...teile.slice(1)];
  return ['(auth)', ...teile];
}

// "/(operations)/stunden" -> "/operations/stunden"; "/(auth)" -> "/".
export function pfad(route: string): string {
  const teile = route.split('/').filter((t) => t !== '');
  const kopf = teile[0] as Gruppe | undefined;
  if (kopf && kopf in PRAEFIX) {
    const rest = teile.slice(1).filter((t) => t !== 'index');
    const p = [PRAEFIX[kopf], ...rest].join('/');
    return p === '' ? '/' : p.startsWith('/') ? p : `/${p}`;
  }
  return route.startsWith('/') ? route : `/${route}`;
}

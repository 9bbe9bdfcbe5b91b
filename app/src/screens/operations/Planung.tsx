import { Navigate } from 'react-router';

// The planning timeline is a tab of the project hub.
export function Planung() {
  return <Navigate to="/operations/baustellen?tab=zeitleiste" replace />;
}

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadCore } from './core/loader';
import { starteSupabase } from './data/backend/supabase';
import { installiereAlertErsatz } from './frame/dialog/meldung';
import { Root } from './frame/Root';
import './frame/app.css';

installiereAlertErsatz();
// The core and the backend client are ready before the first render.
await Promise.all([loadCore(), starteSupabase()]);

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);

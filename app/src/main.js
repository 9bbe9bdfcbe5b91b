import { jsx as _jsx } from "react/jsx-runtime";
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadCore } from './core/loader';
import { starteSupabase } from './data/supabase';
import { installiereAlertErsatz } from './frame/meldung';
import { Root } from './frame/Root';
import './frame/app.css';
installiereAlertErsatz();
// The core and the backend client are ready before the first render.
await Promise.all([loadCore(), starteSupabase()]);
createRoot(document.getElementById('root')).render(_jsx(StrictMode, { children: _jsx(Root, {}) }));

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadCore } from './core';
import { StartPage } from './StartPage';

// The core is loaded once before the first render; every rule lives there.
await loadCore();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <StartPage />
  </StrictMode>,
);

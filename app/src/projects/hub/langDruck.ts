import { useRef } from 'react';

const DAUER_MS = 500;

/**
 * Handlers that call `aktion` on a long press (touch or mouse held still) and on the context
 * menu (right click); a press that moves or lifts early is an ordinary click.
 */
export function useLangDruck(aktion: () => void) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const ausgeloest = useRef(false);
  const stopp = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  return {
    onPointerDown: () => {
      ausgeloest.current = false;
      stopp();
      timer.current = setTimeout(() => {
        ausgeloest.current = true;
        aktion();
      }, DAUER_MS);
    },
    onPointerUp: stopp,
    onPointerLeave: stopp,
    onPointerMove: (e: { movementX: number; movementY: number }) => {
      if (Math.abs(e.movementX) + Math.abs(e.movementY) > 4) stopp();
    },
    onContextMenu: (e: { preventDefault(): void }) => {
      e.preventDefault();
      stopp();
      aktion();
    },
    /** True once when the press just opened the menu, so the click that ends it is dropped. */
    verschluckeKlick: () => {
      const war = ausgeloest.current;
      ausgeloest.current = false;
      return war;
    },
  };
}

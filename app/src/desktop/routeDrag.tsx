import { useEffect, type ReactNode } from 'react';
import { useNavigate } from 'react-router';

export const ROUTE_DRAG_TYPE = 'text/x-brixel-route';

// Only the parts of a drag event these handlers read.
interface RouteDragEvent {
  dataTransfer: Pick<DataTransfer, 'types' | 'getData' | 'setData' | 'dropEffect' | 'effectAllowed'> | null;
  preventDefault(): void;
}

export function startRouteDrag(event: RouteDragEvent, path: string): void {
  if (!event.dataTransfer) return;
  event.dataTransfer.setData(ROUTE_DRAG_TYPE, path);
  event.dataTransfer.effectAllowed = 'copy';
}

// Drag-over: accept route drags (copy), leave every other drag alone.
export function acceptRouteDrag(event: RouteDragEvent): boolean {
  const types = event.dataTransfer?.types;
  if (!types || !Array.from(types).includes(ROUTE_DRAG_TYPE)) return false;
  event.preventDefault();
  event.dataTransfer!.dropEffect = 'copy';
  return true;
}

// Drop: the dragged route, or null for other drags.
export function routeFromDrop(event: RouteDragEvent): string | null {
  if (!acceptRouteDrag(event)) return null;
  return event.dataTransfer!.getData(ROUTE_DRAG_TYPE) || null;
}

// Wraps a sidebar entry or quick-access item so it can be dragged onto any window.
export function RouteDragSource({ path, children }: { path: string; children: ReactNode }) {
  return (
    <div draggable style={{ cursor: 'grab' }} onDragStart={(e) => startRouteDrag(e, path)}>
      {children}
    </div>
  );
}

// Installed by the Operations frame: a route dropped on this window opens here.
export function useWindowDropTarget(): void {
  const navigate = useNavigate();
  useEffect(() => {
    const onDragOver = (e: DragEvent) => {
      acceptRouteDrag(e);
    };
    const onDrop = (e: DragEvent) => {
      const route = routeFromDrop(e);
      if (route) void navigate(route);
    };
    window.addEventListener('dragover', onDragOver);
    window.addEventListener('drop', onDrop);
    return () => {
      window.removeEventListener('dragover', onDragOver);
      window.removeEventListener('drop', onDrop);
    };
  }, [navigate]);
}

import { jsx as _jsx } from "react/jsx-runtime";
import { useEffect } from 'react';
import { useNavigate } from 'react-router';
export const ROUTE_DRAG_TYPE = 'text/x-brixel-route';
export function startRouteDrag(event, path) {
    if (!event.dataTransfer)
        return;
    event.dataTransfer.setData(ROUTE_DRAG_TYPE, path);
    event.dataTransfer.effectAllowed = 'copy';
}
// Drag-over: accept route drags (copy), leave every other drag alone.
export function acceptRouteDrag(event) {
    const types = event.dataTransfer?.types;
    if (!types || !Array.from(types).includes(ROUTE_DRAG_TYPE))
        return false;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    return true;
}
// Drop: the dragged route, or null for other drags.
export function routeFromDrop(event) {
    if (!acceptRouteDrag(event))
        return null;
    return event.dataTransfer.getData(ROUTE_DRAG_TYPE) || null;
}
// Wraps a sidebar entry or quick-access item so it can be dragged onto any window.
export function RouteDragSource({ path, children }) {
    return (_jsx("div", { draggable: true, style: { cursor: 'grab' }, onDragStart: (e) => startRouteDrag(e, path), children: children }));
}
// Installed by the Operations frame: a route dropped on this window opens here.
export function useWindowDropTarget() {
    const navigate = useNavigate();
    useEffect(() => {
        const onDragOver = (e) => {
            acceptRouteDrag(e);
        };
        const onDrop = (e) => {
            const route = routeFromDrop(e);
            if (route)
                void navigate(route);
        };
        window.addEventListener('dragover', onDragOver);
        window.addEventListener('drop', onDrop);
        return () => {
            window.removeEventListener('dragover', onDragOver);
            window.removeEventListener('drop', onDrop);
        };
    }, [navigate]);
}

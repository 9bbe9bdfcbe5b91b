export { desktopBridge, isDesktop } from './bridge';
export { toWebPath, openNewWindow } from './windows';
export { ROUTE_DRAG_TYPE, RouteDragSource, useWindowDropTarget, acceptRouteDrag, routeFromDrop, startRouteDrag } from './routeDrag';
export { checkForDesktopUpdate } from './updater';
export { printToFileAsync } from './print';
export { DesktopUpdatePrompt } from './UpdatePrompt';

export { desktopBridge, isDesktop, type DesktopBridge } from './bridge';
export { toWebPath, openNewWindow } from './windows';
export { ROUTE_DRAG_TYPE, RouteDragSource, useWindowDropTarget, acceptRouteDrag, routeFromDrop, startRouteDrag } from './routeDrag';
export { checkForDesktopUpdate, type DesktopUpdate } from './updater';
export { printToFileAsync, shareAsync } from './print';
export { DesktopUpdatePrompt } from './UpdatePrompt';

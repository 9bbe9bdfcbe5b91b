// ionicons by their documented names, drawn inline so they take the current text colour.
import {
  addOutline,
  archiveOutline,
  briefcaseOutline,
  businessOutline,
  calendarOutline,
  checkboxOutline,
  checkmarkCircle,
  checkmarkOutline,
  chevronBackOutline,
  chevronForwardOutline,
  closeOutline,
  cloudOfflineOutline,
  constructOutline,
  copyOutline,
  createOutline,
  cubeOutline,
  documentTextOutline,
  ellipseOutline,
  eyeOffOutline,
  eyeOutline,
  flaskOutline,
  flashOutline,
  folderOpenOutline,
  folderOutline,
  helpCircleOutline,
  homeOutline,
  informationCircleOutline,
  layersOutline,
  leafOutline,
  lockClosedOutline,
  lockOpenOutline,
  logOutOutline,
  notificationsOutline,
  openOutline,
  peopleOutline,
  personCircleOutline,
  phonePortraitOutline,
  pricetagOutline,
  refreshOutline,
  searchOutline,
  settingsOutline,
  shieldHalfOutline,
  shieldOutline,
  squareOutline,
  star,
  starOutline,
  warningOutline,
  tabletLandscapeOutline,
  timeOutline,
  trashOutline,
} from 'ionicons/icons';

const ICONS: Record<string, string> = {
  'add': addOutline,
  'archive-outline': archiveOutline,
  'briefcase-outline': briefcaseOutline,
  'business-outline': businessOutline,
  'calendar-outline': calendarOutline,
  'checkbox-outline': checkboxOutline,
  'checkmark-circle': checkmarkCircle,
  'checkmark-outline': checkmarkOutline,
  'chevron-back-outline': chevronBackOutline,
  'chevron-forward-outline': chevronForwardOutline,
  'close-outline': closeOutline,
  'construct-outline': constructOutline,
  'copy-outline': copyOutline,
  'create-outline': createOutline,
  'cube-outline': cubeOutline,
  'document-text-outline': documentTextOutline,
  'ellipse-outline': ellipseOutline,
  'eye-off-outline': eyeOffOutline,
  'eye-outline': eyeOutline,
  'flask-outline': flaskOutline,
  'folder-open-outline': folderOpenOutline,
  'folder-outline': folderOutline,
  'information-circle-outline': informationCircleOutline,
  'layers-outline': layersOutline,
  'leaf-outline': leafOutline,
  'lock-closed-outline': lockClosedOutline,
  'lock-open-outline': lockOpenOutline,
  'pricetag-outline': pricetagOutline,
  'square-outline': squareOutline,
  'star': star,
  'star-outline': starOutline,
  'wifi-off': cloudOfflineOutline,
  'zap': flashOutline,
  'help-circle-outline': helpCircleOutline,
  'home-outline': homeOutline,
  'log-out-outline': logOutOutline,
  'notifications-outline': notificationsOutline,
  'open-outline': openOutline,
  'people-outline': peopleOutline,
  'person-circle-outline': personCircleOutline,
  'phone-portrait-outline': phonePortraitOutline,
  'refresh-outline': refreshOutline,
  'search-outline': searchOutline,
  'settings-outline': settingsOutline,
  'shield-outline': shieldOutline,
  'shield-off': shieldHalfOutline,
  'warning-outline': warningOutline,
  'tablet-landscape-outline': tabletLandscapeOutline,
  'time-outline': timeOutline,
  'trash-outline': trashOutline,
};

const STIL =
  '<style>.ionicon{fill:currentColor;stroke:currentColor}.ionicon-fill-none{fill:none}.ionicon-stroke-width{stroke-width:32px}</style>';

const cache = new Map<string, string>();
function svgFuer(name: string): string {
  const hit = cache.get(name);
  if (hit) return hit;
  const uri = ICONS[name] ?? ICONS['ellipse-outline'];
  const svg = decodeURIComponent(uri.replace(/^data:image\/svg\+xml;utf8,/, ''))
    .replace('<svg ', '<svg width="100%" height="100%" aria-hidden="true" ')
    .replace(/(<svg[^>]*>)/, `$1${STIL}`);
  cache.set(name, svg);
  return svg;
}

export function Icon({ name, size = 20, color, className }: { name: string; size?: number; color?: string; className?: string }) {
  return (
    <span
      className={`icon${className ? ` ${className}` : ''}`}
      style={{ width: size, height: size, color }}
      dangerouslySetInnerHTML={{ __html: svgFuer(name) }}
    />
  );
}

// Two chevrons, for "Zuklappen" and its opposite.
export function DoppelChevron({ zurueck, size = 15 }: { zurueck: boolean; size?: number }) {
  const name = zurueck ? 'chevron-back-outline' : 'chevron-forward-outline';
  return (
    <span className="doppel-chevron" style={{ width: size * 1.3, height: size }}>
      <Icon name={name} size={size} />
      <Icon name={name} size={size} />
    </span>
  );
}

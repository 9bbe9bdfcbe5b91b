// Texts of the local notifications and the reminder rule (core/notifications); push texts
// are built by the server.
import { coreArea } from './loader';

export interface NotificationText {
  title: string;
  body: string;
}

/** The raw exports of core/wasm/notifications_bindings.cpp. */
interface NotificationsCore {
  notificationsConstants(): { DEFAULT_REMINDER_TEMPLATES: string[]; REMINDER_TEXT_MAX: number };
  reminderTextFehler(text: string): string | null;
  activityNotification(eventType: string, protocolType: string, userName: string, projectName: string): NotificationText | null;
  wareneingangNotification(status: string, supplier: string): NotificationText;
  lowStockNotification(article: string, stock: number, minimum: number | null): NotificationText | null;
  contactRequestNotification(company: string, contactName: string): NotificationText;
  newOrganizationNotification(name: string): NotificationText;
}

/** Filled by loadCore(). */
export const DEFAULT_REMINDER_TEMPLATES: string[] = [];
export let REMINDER_TEXT_MAX = 0;

const core = coreArea<NotificationsCore>((m) => {
  const c = m.notificationsConstants();
  DEFAULT_REMINDER_TEMPLATES.splice(0, DEFAULT_REMINDER_TEMPLATES.length, ...c.DEFAULT_REMINDER_TEMPLATES);
  REMINDER_TEXT_MAX = c.REMINDER_TEXT_MAX;
});

const t = (text: string | null | undefined) => text ?? '';

export const reminderTextFehler = (text: string): string | null => core().reminderTextFehler(text);
export const activityNotification = (eventType: string, protocolType: string | null | undefined,
  userName: string | null | undefined, projectName: string | null | undefined): NotificationText | null =>
  core().activityNotification(eventType, t(protocolType), t(userName), t(projectName));
export const wareneingangNotification = (status: string | null | undefined, supplier: string | null | undefined) =>
  core().wareneingangNotification(t(status), t(supplier));
export const lowStockNotification = (article: string, stock: number, minimum: number | null | undefined) =>
  core().lowStockNotification(article, stock, minimum ?? null);
export const contactRequestNotification = (company: string | null | undefined, contactName: string | null | undefined) =>
  core().contactRequestNotification(t(company), t(contactName));
export const newOrganizationNotification = (name: string | null | undefined) => core().newOrganizationNotification(t(name));

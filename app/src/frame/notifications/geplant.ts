// Scheduled notifications: reminders at a time, the stamp and daily hours reminders, the
// admins' daily digest and weekly completeness check. A web page cannot wake itself at a
// given time, so this build schedules nothing; callers may call these all the same.
export async function scheduleReminder(_id: string, _at: Date, _title: string, _body: string): Promise<void> {}
export async function cancelReminder(_id: string): Promise<void> {}
export async function scheduleStempelReminder(_at: Date): Promise<void> {}
export async function cancelStempelReminder(): Promise<void> {}
export async function scheduleDailyHoursReminder(_hour: number, _minute: number): Promise<void> {}
export async function cancelDailyHoursReminder(): Promise<void> {}
export async function checkAdminDailyDigest(_organizationId: string): Promise<void> {}
export async function checkWeeklyCompletenessAlerts(_organizationId: string): Promise<void> {}

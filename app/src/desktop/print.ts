import { desktopBridge } from './bridge';

// Prints an HTML document. In the desktop host it becomes a PDF file (its file
// address is returned); in a browser the print dialog takes it ("print://done").
export async function printToFileAsync(html: string, width = 595, height = 842): Promise<string> {
  const bridge = desktopBridge();
  if (bridge) {
    const { uri } = await bridge.invoke<{ uri: string }>('print.to_pdf', { html, width, height });
    return uri;
  }
  const frame = document.createElement('iframe');
  Object.assign(frame.style, { position: 'fixed', width: '0', height: '0', border: '0', right: '0', bottom: '0' });
  document.body.appendChild(frame);
  const doc = frame.contentDocument;
  if (!doc || !frame.contentWindow) {
    frame.remove();
    return '';
  }
  doc.open();
  doc.write(html);
  doc.close();
  setTimeout(() => {
    frame.contentWindow?.print();
    setTimeout(() => frame.remove(), 1000);
  }, 500);
  return 'print://done';
}

// Hands a printed file to the user: the desktop host opens it with the system's viewer; in a
// browser the print dialog already did.
export async function shareAsync(uri: string): Promise<void> {
  const bridge = desktopBridge();
  if (bridge && uri.startsWith('file://')) await bridge.invoke('opener.open_url', { url: uri });
}

/**
 * A suggested file name that can only name a file: path separators and control characters become
 * "_", and a name of nothing but dots becomes "_". Names are joined from texts that come from
 * imported files and followed drivers, so they are never trusted to stay inside the folder.
 */
export function safeFileName(name: string): string {
  // eslint-disable-next-line no-control-regex -- control characters are what it removes
  const cleaned = name.replace(/[/\\\u0000-\u001f\u007f-\u009f]/g, "_");
  return /^\.*$/.test(cleaned) ? "_" : cleaned;
}

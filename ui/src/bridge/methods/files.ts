export interface FileFilter {
  filterName: string;
  ext: string;
}

export type FileToSave = FileFilter & { defaultName: string } & (
    { content: string } | { base64: string }
  );

export interface SavedFile {
  /** False when the dialog was cancelled. */
  saved: boolean;
  location?: string | null;
  name?: string | null;
}

declare module "../methods" {
  interface Methods {
    save_text_file(params: FileToSave): SavedFile;
    pick_open_path(params: FileFilter): string | null;
    /** Only a path that the user chose in a dialog. */
    read_text_file(params: { path: string }): string;
    /** Only a path that the user chose in a save dialog. */
    write_text_file(params: { path: string; content: string }): null;
    open_recording(): string | null;
  }
}

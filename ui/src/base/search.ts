/** A text as a search compares it: without case or accents, so that "cafe" finds "Café". */
export function searchForm(text: string): string {
  return text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

/** The families of the interface's own texts (`--font-ui`, `--font-num`, `--font-title`). */
const INTERFACE_FAMILIES = new Set(["Inter", "Barlow Condensed"]);

/**
 * Starts loading every weight of the interface's own families while start-up waits for the
 * native side, once the page's style sheet has declared them. Left to the first screen, they were
 * asked for only when it was laid out, which then waited for them to be read and decoded, and was
 * laid out and painted again when they came. The dashboard themes' other families still load when
 * something uses them.
 */
export function loadInterfaceFonts(fonts: FontFaceSet = document.fonts): void {
  const weights = new Map<string, Set<string>>();
  fonts.forEach((face) => {
    const family = face.family.replace(/^["']|["']$/g, "");
    if (INTERFACE_FAMILIES.has(family)) {
      weights.set(family, (weights.get(family) ?? new Set()).add(face.weight));
    }
  });
  for (const [family, each] of weights) {
    for (const weight of each) {
      // The text to be drawn, a space by default, picks the subset: the page's own script.
      fonts.load(`${weight} 1em "${family}"`).catch(() => undefined);
    }
  }
}

/** The shapes of an icon: an SVG element's name and its attributes. */
export type IconShape = readonly [tag: string, attributes: Readonly<Record<string, string>>];

export interface IconOutline {
  /** Every stroked shape as one path: one element to style and lay out instead of several. */
  d: string;
  /** Shapes with attributes of their own (a filled dot), drawn as they are after the path. */
  apart: readonly IconShape[];
}

const GEOMETRY = new Set([
  "d",
  "cx",
  "cy",
  "r",
  "x",
  "y",
  "width",
  "height",
  "rx",
  "ry",
  "x1",
  "y1",
  "x2",
  "y2",
  "key",
]);

type Attributes = Readonly<Record<string, string>>;

const numberOf = (attributes: Attributes, name: string) => Number(attributes[name] ?? 0);

function rectPath(attributes: Attributes): string {
  const at = (name: string) => numberOf(attributes, name);
  const [x, y, width, height] = [at("x"), at("y"), at("width"), at("height")];
  const rx = Math.min(Number(attributes.rx ?? attributes.ry ?? 0), width / 2);
  const ry = Math.min(Number(attributes.ry ?? attributes.rx ?? 0), height / 2);
  if (!(rx > 0 && ry > 0)) {
    return `M${x} ${y}h${width}v${height}h${-width}Z`;
  }
  const corner = (dx: number, dy: number) => `a${rx} ${ry} 0 0 1 ${dx} ${dy}`;
  return (
    `M${x + rx} ${y}h${width - 2 * rx}${corner(rx, ry)}v${height - 2 * ry}${corner(-rx, ry)}` +
    `h${2 * rx - width}${corner(-rx, -ry)}v${2 * ry - height}${corner(rx, -ry)}Z`
  );
}

/** The shape as path data that may follow other subpaths, or null when it is no stroked shape. */
function subpath([tag, attributes]: IconShape): string | null {
  if (Object.keys(attributes).some((name) => !GEOMETRY.has(name))) {
    return null;
  }
  const at = (name: string) => numberOf(attributes, name);
  switch (tag) {
    case "path": {
      const d = attributes.d?.trim() ?? "";
      // A leading relative move is taken from the origin only at the start of the data.
      return d.startsWith("m") ? `M0 0${d}` : d;
    }
    case "circle": {
      const r = at("r");
      return `M${at("cx") - r} ${at("cy")}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0Z`;
    }
    case "line":
      return `M${attributes.x1 ?? 0} ${attributes.y1 ?? 0}L${attributes.x2 ?? 0} ${attributes.y2 ?? 0}`;
    case "rect":
      return rectPath(attributes);
    default:
      return null;
  }
}

/**
 * Joins the stroked shapes of an icon into one path. The strokes are opaque, so where two shapes
 * cross, the path draws what the shapes drew one over the other.
 */
export function iconOutline(shapes: readonly IconShape[]): IconOutline {
  const parts: string[] = [];
  const apart: IconShape[] = [];
  for (const shape of shapes) {
    const part = subpath(shape);
    if (part === null) {
      apart.push(shape);
    } else {
      parts.push(part);
    }
  }
  return { d: parts.join(""), apart };
}

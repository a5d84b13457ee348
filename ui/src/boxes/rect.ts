export interface Size {
  width: number;
  height: number;
}

export interface Position {
  x: number;
  y: number;
}

export interface Rect extends Size, Position {}

/** The rectangle as the style of an absolutely placed element. */
export function rectStyle({ x, y, width, height }: Rect, scale = 1) {
  return { left: x * scale, top: y * scale, width: width * scale, height: height * scale };
}

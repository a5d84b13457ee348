/**
 * The part of a frame that stays the same from one frame to the next (a track, a lap's lines, a
 * chart's curves), drawn once into an image of the canvas's own size and copied onto every frame,
 * so that a replay costs the copy and the few things that move.
 */
export class KeptLayer {
  private image: HTMLCanvasElement | null = null;
  private drawnFor: string | null = null;

  constructor(
    private readonly newImage: () => HTMLCanvasElement = () => document.createElement("canvas"),
  ) {}

  /**
   * Copies onto `context` what `paint` draws for `key`, calling it only when the key or the
   * canvas's size has changed since the last time. `paint` gets a context with the same transform
   * as `context`. When it throws, nothing is kept and the next call paints again.
   */
  draw(
    context: CanvasRenderingContext2D,
    key: string,
    paint: (layer: CanvasRenderingContext2D) => void,
  ): void {
    const { width, height } = context.canvas;
    const wanted = `${width}x${height}|${key}`;
    this.image ??= this.newImage();
    const image = this.image;
    if (wanted !== this.drawnFor) {
      this.drawnFor = null;
      if (image.width !== width || image.height !== height) {
        image.width = width;
        image.height = height;
      }
      const layer = image.getContext("2d");
      if (!layer) {
        return;
      }
      layer.setTransform(1, 0, 0, 1, 0, 0);
      layer.clearRect(0, 0, width, height);
      layer.setTransform(context.getTransform());
      layer.lineCap = context.lineCap;
      layer.lineJoin = context.lineJoin;
      paint(layer);
      this.drawnFor = wanted;
    }
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.drawImage(image, 0, 0);
    context.restore();
  }
}

const identities = new WeakMap<object, number>();
let nextIdentity = 1;

/** A number that stands for this very object in a layer's key. */
export function identityOf(value: object): number {
  let identity = identities.get(value);
  if (identity === undefined) {
    identity = nextIdentity++;
    identities.set(value, identity);
  }
  return identity;
}

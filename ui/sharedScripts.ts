/**
 * The page's shared scripts. Every window starts from three of them: the core that the application
 * root and the overlay root share (React, telemetry, bridge, state, settings, texts, controls), the
 * platform helpers, and the online service's client. Each is a chunk of its own, and the page
 * preloads all three, so that they load while the entry script paints the first frame.
 *
 * The entry script imports none of them: what it imports itself stays in it, and the chunks import
 * that from the entry. A build whose entry would wait for another script, or whose scripts import
 * each other in a circle (which would run some module before one it needs), fails.
 */
import { fileURLToPath } from "node:url";
import type { Plugin, Rolldown, UserConfig } from "vite";

type OutputOptions = NonNullable<NonNullable<UserConfig["build"]>["rolldownOptions"]>["output"];
type CodeSplitting = Exclude<OutputOptions, unknown[] | undefined>["codeSplitting"];

interface ChunkingContext {
  getModuleInfo(id: string): { importedIds: readonly string[] } | null;
}

const source = (path: string) => fileURLToPath(new URL(`src/${path}`, import.meta.url));
const ENTRY = source("main.tsx");
const APP_ROOT = source("app/mountApp.tsx");
const OVERLAY_ROOT = source("features/overlay/mountOverlay.tsx");

const PLATFORM = /[\\/]src[\\/]platform[\\/]/;
const ONLINE_CLIENT =
  /[\\/]src[\\/]features[\\/]online[\\/](client|account|rankingLoop|portal)\.ts$/;

/** The chunks' names, in the order that the page preloads them. */
export const SHARED_SCRIPTS = ["core", "platform", "online"] as const;

/** Every module that `from` reaches through static imports, itself included. */
function staticallyReached(ctx: ChunkingContext, from: string): Set<string> {
  const reached = new Set<string>();
  const waiting = [from];
  for (let id = waiting.pop(); id !== undefined; id = waiting.pop()) {
    if (!reached.has(id)) {
      reached.add(id);
      waiting.push(...(ctx.getModuleInfo(id)?.importedIds ?? []));
    }
  }
  return reached;
}

interface Reach {
  entry: Set<string>;
  bothRoots: Set<string>;
}

/** Worked out once per chunking pass: the context belongs to the pass. */
const reaches = new WeakMap<ChunkingContext, Reach>();

function reachIn(ctx: ChunkingContext): Reach {
  let reach = reaches.get(ctx);
  if (!reach) {
    const overlay = staticallyReached(ctx, OVERLAY_ROOT);
    reach = {
      entry: staticallyReached(ctx, ENTRY),
      bothRoots: new Set([...staticallyReached(ctx, APP_ROOT)].filter((id) => overlay.has(id))),
    };
    reaches.set(ctx, reach);
  }
  return reach;
}

function outsideEntry(name: string, belongs: (id: string, reach: Reach) => boolean) {
  return (id: string, ctx: ChunkingContext) => {
    const reach = reachIn(ctx);
    return !reach.entry.has(id) && belongs(id, reach) ? name : null;
  };
}

/**
 * The core takes what both roots share before the platform chunk is made, so the platform helpers
 * that the core itself needs (the incident record) are in the core, and the core imports neither of
 * the other two. A group takes only the modules it names: taking their imports too would pull the
 * entry's own modules out of the entry.
 */
export const sharedScriptChunks: CodeSplitting = {
  includeDependenciesRecursively: false,
  groups: [
    {
      name: outsideEntry("core", (id, reach) => reach.bothRoots.has(id)),
      debugName: "core",
      priority: 3,
    },
    {
      name: outsideEntry("platform", (id) => PLATFORM.test(id)),
      debugName: "platform",
      priority: 2,
    },
    {
      name: outsideEntry("online", (id) => ONLINE_CLIENT.test(id)),
      debugName: "online",
      priority: 1,
    },
  ],
};

/** A circle of static imports among the scripts, as file names from first to first; else null. */
export function importCircle(imports: ReadonlyMap<string, readonly string[]>): string[] | null {
  const done = new Set<string>();
  const path: string[] = [];
  const visit = (file: string): string[] | null => {
    const open = path.indexOf(file);
    if (open >= 0) {
      return [...path.slice(open), file];
    }
    if (done.has(file)) {
      return null;
    }
    path.push(file);
    for (const imported of imports.get(file) ?? []) {
      const circle = visit(imported);
      if (circle) {
        return circle;
      }
    }
    path.pop();
    done.add(file);
    return null;
  };
  for (const file of imports.keys()) {
    const circle = visit(file);
    if (circle) {
      return circle;
    }
  }
  return null;
}

function chunksOf(bundle: Rolldown.OutputBundle): Rolldown.OutputChunk[] {
  return Object.values(bundle).filter((file) => file.type === "chunk");
}

/** Checks the scripts' layout, and adds the shared scripts' module preloads to the built page. */
export function preloadSharedScripts(): Plugin {
  return {
    name: "corvane:shared-scripts",
    apply: "build",
    generateBundle(_options, bundle) {
      const chunks = chunksOf(bundle);
      for (const entry of chunks.filter((chunk) => chunk.isEntry && chunk.imports.length > 0)) {
        this.error(`the entry script waits for ${entry.imports.join(", ")}`);
      }
      const circle = importCircle(new Map(chunks.map((chunk) => [chunk.fileName, chunk.imports])));
      if (circle) {
        this.error(`scripts import each other in a circle: ${circle.join(" → ")}`);
      }
    },
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        const chunks = bundle ? chunksOf(bundle) : [];
        return SHARED_SCRIPTS.map((name) => {
          const chunk = chunks.find((file) => file.name === name);
          if (!chunk) {
            throw new Error(`the page has no shared script "${name}"`);
          }
          return {
            tag: "link",
            attrs: { rel: "modulepreload", crossorigin: true, href: `/${chunk.fileName}` },
            injectTo: "head",
          };
        });
      },
    },
  };
}

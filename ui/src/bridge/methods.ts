/**
 * Every request the native side answers, written as a function from its parameters to its reply.
 * Each file in `methods/` adds its area to this interface; nothing has to import it.
 */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface Methods {}

export type Method = keyof Methods;
export type Reply<M extends Method> = ReturnType<Methods[M]>;

export { default as errors } from "./errors";
export { default as general } from "./general";
export { default as navigation } from "./navigation";
export { default as notices } from "./notices";

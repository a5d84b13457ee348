// Runs in the page, as the body of a script: counts React's commits from then on in
// `window.__reactCommits.count`. Every commit sets its root's `current` fiber, which this turns into
// a counting property. The speed probes read and reset the count.
if (!window.__reactCommits) {
  const counter = { count: 0 };
  const container = document.getElementById("root");
  const key = Object.keys(container).find((name) => name.startsWith("__reactContainer$"));
  const root = container[key].stateNode;
  let fiber = root.current;
  Object.defineProperty(root, "current", {
    configurable: true,
    get: () => fiber,
    set: (next) => {
      fiber = next;
      counter.count++;
    },
  });
  window.__reactCommits = counter;
}
return true;

export default {
  "boxes.grid": "Grid",
  "boxes.snap": "Snap",
  "boxes.gridSize": "Grid size",
  "boxes.customGrid": "Custom…",
  "boxes.undo": "Undo",
  "boxes.redo": "Redo",
  "boxes.widgets": "Widgets",
  "boxes.properties": "Properties",
  "boxes.layers": "Layers",
  "boxes.forward": "Bring forward",
  "boxes.backward": "Send backward",
};

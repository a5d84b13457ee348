export default {
  "colours.title": "Dashboard colours",
  "colours.hint":
    "A theme recolours every widget on all four screens at once. To change a single widget, select it and use Colours in the panel on the right — what you set there always wins over the theme.",
  "colours.strip":
    "Also remove the colours set on single widgets ({n}) so the theme shows everywhere",
  "colours.frame": "Coloured frame",
  "colours.none": "None",
  "colours.oneColour": "One colour",
  "colours.byData": "By data type",
  "colours.frameColour": "Frame colour",
  "colours.thickness": "Thickness",
  "colours.byDataHint":
    "Each kind of data gets its own colour: engine/gear red, speed/motion blue, timing purple, fuel amber, tyres green.",
  "colours.frameHint":
    "An optional coloured edge around every display. A single widget can have its own frame (Colours → Frame).",
  "colours.button": "Colours",
};

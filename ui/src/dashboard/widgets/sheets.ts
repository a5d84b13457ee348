import type { RendererId } from "./catalogue/widgetType";
import { divider, frameOnly, icon, image, line, spacer, text } from "./decoration/decorations";
import { gear } from "./driving/Gear";
import { gearRatios } from "./driving/GearRatios";
import { gg } from "./driving/GgCircle";
import { pedals } from "./driving/Pedals";
import { revAlert } from "./driving/RevAlert";
import { rpmBar } from "./driving/RpmBar";
import { shiftLights } from "./driving/ShiftLights";
import { steering } from "./driving/Steering";
import { throttleBrake } from "./driving/ThrottleBrake";
import { bar } from "./general/Bar";
import { gauge } from "./general/Gauge";
import { led } from "./general/Led";
import { number } from "./general/NumberTile";
import { sparkline } from "./general/Sparkline";
import { status } from "./general/Status";
import { timeGraph } from "./general/TimeGraph";
import { trackMap } from "./map/TrackMap";
import type { PropertySheet } from "./propertySheet";
import { carIdentity } from "./race/CarIdentity";
import { flag } from "./race/Flag";
import { position } from "./race/Position";
import { radar } from "./race/Radar";
import { tower } from "./race/Tower";
import { weatherRadar } from "./race/WeatherRadar";
import { deltaBar } from "./timing/DeltaBar";
import { deltaGraph } from "./timing/DeltaGraph";
import { deltaNumber } from "./timing/DeltaNumber";
import { fuelHistory } from "./timing/FuelHistory";
import { lapCounter } from "./timing/LapCounter";
import { lapTable } from "./timing/LapTable";
import { sectorTable } from "./timing/SectorTable";
import { fourCorner } from "./tyres/FourCorner";
import { pressureTarget } from "./tyres/PressureTarget";
import { tyreBars } from "./tyres/TyreBars";

export const PROPERTY_SHEETS: Record<RendererId, PropertySheet> = {
  bar,
  carIdentity,
  deltaBar,
  deltaGraph,
  deltaNumber,
  divider,
  flag,
  fourCorner,
  fuelHistory,
  gauge,
  gear,
  gearRatios,
  gg,
  icon,
  image,
  lapCounter,
  lapTable,
  led,
  line,
  number,
  pedals,
  position,
  pressureTarget,
  radar,
  revAlert,
  rpmBar,
  sectorTable,
  shiftLights,
  spacer,
  sparkline,
  status,
  steering,
  text,
  throttleBrake,
  timeGraph,
  tower,
  trackMap,
  tyreBars,
  weatherRadar,
  rect: frameOnly,
  group: frameOnly,
};

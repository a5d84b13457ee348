import type { WidgetConfig } from "./types";

/**
 * One widget of a built-in screen, placed on the 1920 × 1080 canvas. `types` lists alternatives
 * separated by "|": the first one that the game can feed is used.
 */
export type TemplateRow = [
  types: string,
  x: number,
  y: number,
  width: number,
  height: number,
  config?: WidgetConfig,
];

export const RACE_ROWS: TemplateRow[] = [
  ["shift.lights", 360, 24, 1200, 56],
  ["rpm.bar", 360, 92, 1200, 76],
  ["timing.currentLap", 40, 190, 460, 130],
  ["timing.lastLap", 40, 330, 460, 115],
  ["timing.bestLap", 40, 455, 460, 115],
  ["speed.number", 530, 190, 260, 190],
  ["timing.lapCounter", 530, 395, 260, 175],
  ["gear.large", 810, 190, 300, 380],
  ["delta.number", 1130, 190, 300, 190],
  ["delta.bar", 1130, 395, 300, 175],
  ["fuel.liters", 1460, 190, 420, 130],
  ["fuel.lapsRemaining", 1460, 330, 420, 130],
  ["fuel.avg3", 1460, 470, 420, 100],
  ["tyres.diagram", 40, 600, 300, 440],
  ["inputs.pedals", 360, 600, 200, 440],
  ["chart.pedals", 580, 600, 800, 210],
  ["timing.lapTable", 580, 830, 800, 210],
  ["map.simple", 1400, 600, 480, 440],
];

export const SIM_RACE_ROWS: TemplateRow[] = [
  ["race.position", 40, 24, 300, 144],
  ["shift.lights", 360, 24, 1200, 56],
  ["rpm.bar", 360, 92, 1200, 76],
  ["session.flag", 1580, 24, 300, 144],
  ["timing.currentLap", 40, 190, 460, 130],
  ["timing.lastLap", 40, 330, 460, 115],
  ["timing.bestLap", 40, 455, 460, 115],
  ["speed.number", 530, 190, 260, 190],
  ["timing.lapCounter", 530, 395, 260, 175],
  ["gear.large", 810, 190, 300, 380],
  ["delta.number", 1130, 190, 300, 190],
  ["race.gapAhead|delta.bar", 1130, 395, 300, 85],
  ["race.gapBehind", 1130, 485, 300, 85],
  ["fuel.liters|fuel.percent", 1460, 190, 420, 130],
  ["fuel.lapsRemaining", 1460, 330, 420, 130],
  ["fuel.avg3", 1460, 470, 420, 100],
  ["tyres.diagram", 40, 600, 300, 440],
  ["tyres.pressure4|tyres.temps4", 360, 600, 300, 210],
  ["tyres.wear4|brakes.temps4", 360, 830, 300, 210],
  ["inputs.pedals", 680, 600, 180, 440],
  ["chart.pedals", 880, 600, 500, 210],
  ["timing.lapTable", 880, 830, 500, 210],
  ["map.simple|brakes.temps4|chart.speed", 1400, 600, 480, 440],
];

export const QUALIFYING_ROWS: TemplateRow[] = [
  ["timing.currentLap", 40, 40, 480, 150],
  ["timing.bestLap", 40, 200, 480, 120],
  ["timing.predicted", 40, 330, 480, 120],
  ["delta.number", 560, 40, 800, 260],
  ["delta.bar", 560, 310, 800, 110, { showValue: false }],
  ["shift.lights", 560, 440, 800, 50],
  ["inputs.throttleBrake", 560, 510, 800, 60],
  ["speed.number", 1400, 40, 480, 180],
  ["gear.large", 1400, 230, 230, 260],
  ["rpm.number", 1650, 230, 230, 125],
  ["timing.reference", 1650, 365, 230, 125],
  ["map.reference", 40, 480, 480, 560],
  ["delta.graph", 560, 600, 800, 200],
  ["sector.table", 560, 820, 800, 220],
  ["map.delta", 1400, 520, 480, 520],
];

export const ENGINEERING_ROWS: TemplateRow[] = [
  ["map.speed", 30, 30, 560, 500],
  ["motion.gg", 620, 30, 400, 400],
  ["tyres.diagram", 1050, 30, 300, 400],
  ["tyres.slip4", 1380, 30, 250, 400],
  ["suspension.four", 1650, 30, 240, 400],
  ["chart.pedals", 30, 560, 900, 160],
  ["chart.speed", 30, 730, 900, 160],
  ["chart.rpm", 30, 900, 900, 150],
  ["suspension.graph", 960, 450, 930, 200],
  ["steering.wheel", 960, 670, 240, 240],
  ["chart.gforce", 1220, 670, 670, 180],
  ["chart.tyreTemps", 1220, 870, 670, 180],
  ["alert.wheelspin", 960, 925, 240, 58],
  ["alert.lockup", 960, 992, 240, 58],
];

export const STRATEGY_ROWS: TemplateRow[] = [
  ["fuel.liters", 40, 40, 420, 180],
  ["fuel.bar", 40, 230, 420, 80],
  ["fuel.lapsRemaining", 480, 40, 420, 270],
  ["fuel.avg", 920, 40, 300, 130],
  ["fuel.lastLap", 920, 180, 300, 130],
  ["fuel.target", 1240, 40, 300, 130],
  ["fuel.needed", 1240, 180, 300, 130],
  ["fuel.surplus", 1560, 40, 320, 130],
  ["fuel.deficit", 1560, 180, 320, 130],
  ["fuel.history", 40, 340, 900, 300],
  ["timing.lapTable", 960, 340, 920, 700, { maxRows: 14 }],
  ["chart.fuel", 40, 660, 900, 200],
  ["timing.lapCounter", 40, 880, 280, 160],
  ["timing.rollingAvg", 340, 880, 300, 160],
  ["timing.consistency", 660, 880, 280, 160],
];

export const GAME_OVERLAY_ROWS: TemplateRow[] = [
  ["shift.lights", 660, 16, 600, 40],
  ["timing.currentLap", 32, 32, 340, 100],
  ["timing.bestLap", 32, 142, 340, 80],
  ["delta.number", 32, 232, 340, 100],
  ["fuel.lapsRemaining|fuel.liters", 1548, 32, 340, 100],
  ["race.position|timing.lapCounter", 1548, 142, 340, 100],
  ["rpm.bar", 700, 840, 520, 44],
  ["speed.number", 700, 894, 170, 150],
  ["gear.large", 880, 884, 160, 170],
  ["delta.bar", 1050, 894, 170, 150],
  ["inputs.pedals", 32, 820, 110, 228],
  ["tyres.diagram", 1700, 800, 188, 248],
];

export const STREAM_OVERLAY_ROWS: TemplateRow[] = [
  ["timing.currentLap", 32, 32, 360, 100],
  ["timing.lastLap", 32, 142, 360, 80],
  ["timing.bestLap", 32, 232, 360, 80],
  ["delta.bar", 660, 32, 600, 56],
  ["inputs.pedals", 1420, 840, 100, 208],
  ["speed.number", 1530, 860, 180, 188],
  ["gear.large", 1720, 840, 168, 208],
];

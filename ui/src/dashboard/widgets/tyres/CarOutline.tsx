import type { CarShape } from "./carShape";
import "./CarOutline.css";

/** The right half of a car, nose up, with x from the centre line; each part is an SVG path. */
interface HalfCar {
  /** Floor and suspension, under the body. */
  under?: string;
  body: string;
  glass: string;
  /** Wings, splitters and mirrors. */
  aero: string;
  /** Panel gaps and vents. */
  lines: string;
}

const HALVES: Record<CarShape, HalfCar> = {
  formula: {
    under:
      "M6 44L36 54L7 66L7 63L30 54L6 47ZM8 160L36 171L6 182V179L30 171L8 163ZM0 84H16L33 98V152L22 166H0",
    body: "M0 6Q4 6 5 20L8 62Q10 80 12 92L24 96Q29 98 29 110Q28 132 16 150Q9 162 7 196H0",
    glass: "M0 92Q7 93 7 104V118Q7 123 0 123",
    aero: "M0 9L44 13V29L5 23M0 196H29V214H0M13 84H21V88H13Z",
    lines: "M0 84V92M0 90Q10 92 10 106V122M0 128V186M6 17L44 21M0 205H29",
  },
  prototype: {
    body: "M0 6Q14 6 20 9Q26 4 35 7Q44 12 44 30V62Q44 72 39 80V140Q44 148 44 160V200Q44 206 38 206H0",
    glass: "M0 64Q14 66 16 90L13 100Q8 95 0 95M14 103L17 97V118L13 124Z",
    aero: "M0 2H30L40 8L30 5H0M0 204H42V217H0M30 78H38V82H30Z",
    lines: "M20 9Q23 40 21 66Q30 76 39 80M0 124V202M16 124Q12 160 5 190M27 30H36M27 35H36M27 40H36",
  },
  gt: {
    body: "M0 5Q26 5 37 13Q44 20 44 36V60Q41 70 41 84V140Q45 152 45 170V192Q44 208 30 210H0",
    glass:
      "M0 68Q20 68 32 78L26 104Q14 99 0 99M30 106L35 88V132L28 146ZM0 148Q14 148 23 145L24 170Q14 178 0 178",
    aero: "M0 1Q28 1 40 11L37 13Q26 5 0 5M0 201H44V216H0M41 84L50 88V93L41 91Z",
    lines: "M16 8Q24 36 28 70M0 30H12L14 50H0M24 13L36 20L37 28",
  },
  touring: {
    body: "M0 6Q28 6 37 11Q43 16 43 30V58L41 68V152L43 162V198Q42 209 32 210H0",
    glass:
      "M0 60Q22 60 34 68L29 94Q15 90 0 90M32 98L37 80V126H32ZM32 130H37V166L32 160ZM0 176Q16 176 28 173L31 193Q16 198 0 198",
    aero: "M0 3H32L39 10L30 6H0M0 203H35V214H0M41 74L50 77V83L41 82Z",
    lines: "M22 8Q29 30 31 62M24 11L38 16V24M0 34H13M0 40H13",
  },
  stock: {
    body: "M0 5Q30 5 38 12Q43 18 43 32V196Q43 210 34 212H0",
    glass:
      "M0 66Q22 66 34 74L28 100Q14 96 0 96M31 104L37 86V138L30 142ZM0 146Q14 146 25 144L28 180Q14 185 0 185",
    aero: "M0 1H30L41 10L38 12Q30 5 0 5M0 207H39V215H0",
    lines: "M28 10Q32 40 32 66M10 148V183M12 68V96M6 128H20V138H6ZM0 192H32",
  },
};

const PARTS = ["under", "body", "glass", "aero", "lines"] as const;

/** A car seen from above, in a box of 100 × 220. */
export function CarOutline({ shape }: { shape: CarShape }) {
  return (
    <svg className="w-car-outline" viewBox="-50 0 100 220">
      {PARTS.map((part) => (
        <g key={part} className={part}>
          {/* The halves overlap by a hair, or a seam would show between them. */}
          <path d={HALVES[shape][part]} transform="translate(-0.3)" />
          <path d={HALVES[shape][part]} transform="translate(0.3) scale(-1 1)" />
        </g>
      ))}
    </svg>
  );
}

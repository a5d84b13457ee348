export default {
  "report.title": "Driving report",
  "report.view.report": "Driving report",
  "report.view.laps": "Lap by lap",
  "report.view.stints": "Stints",
  "report.declaredSetup": "Declared session setup",
  "report.loading": "Analysing…",
  "report.unavailable": "The report could not be loaded.",
  "report.noTraces":
    "No detailed lap data in this session (laps are analysed from this version on, live sessions only).",
  "report.notEnough": "At least two valid laps are needed to compare and find improvements.",
  "report.bestLap": "Best lap",
  "report.theoretical": "Ideal lap (your best sections)",
  "report.average": "Average",
  "report.validLaps": "{n} valid of {of}",
  "report.consistency": "Consistency",
  "report.lapN": "lap {n}",
  "report.export": "Export report",
  "report.exported": "Report saved.",
  "report.findings": "Where to gain time",
  "report.notes": "Tyres, fuel and car",
  "report.zones": "Braking zones, corner by corner",
  "report.zonesHint": "Usual value / best execution. Distances from the start line.",
  "report.zoneHead": "Braking {zone} · {at} from the start line",
  "report.how": "How:",
  "report.setup": "In the setup (if the rules allow):",
  "report.noFindings":
    "No section loses time regularly against your own best: keep doing what you are doing, and push the braking points a little to find more.",
  "report.zoneCol": "Braking zone",
  "report.brakePoint": "Braking point",
  "report.peak": "Brake peak",
  "report.minSpeed": "Min. speed",
  "report.fullThrottle": "Full throttle at",
  "report.spread": "Variation",
  "report.loss": "Usual loss",
  "report.bestIn": "Best in",
  "report.lockupLaps": "lockup in {n}",
  "report.lapLoss": "Time lost per lap against your best sections",
  "report.notCompared": "not compared",
  "report.invalid": "invalid lap",
  "report.missingNote":
    "This game does not send: {list}. That part of the analysis is not available.",
  "report.missing.throttle": "throttle input",
  "report.missing.brake": "brake pedal",
  "report.missing.steering": "steering",
  "report.missing.lockup": "wheel lockup",
  "report.missing.tyreTemperature": "tyre temperatures",
  "report.missing.tyrePressure": "tyre pressures",
  "report.missing.tyreWear": "tyre wear",
  "report.missing.brakeTemperature": "brake temperatures",
  "report.mapAlongside": "Map alongside",
  "report.mapHint": "Tap a point of the report to see that stretch on the map.",
  "report.lapStudied": "Lap studied",
  "report.compareWith": "Compare with",
  "report.bestMark": "best lap",

  "report.chart": "Speed, throttle and brake along the lap",
  "report.legend.speed": "Speed",
  "report.legend.throttle": "Throttle",
  "report.legend.brake": "Brake",
  "report.legend.zone": "Braking zone",
  "report.brakingZones": "Braking zones ({n})",
  "report.entry": "Entry",
  "report.duration": "Duration",
  "report.trail": "Trail braking",
  "report.coast": "Coasting",
  "report.gear": "Gear",
  "report.lockup": "lockup",
  "report.tyres": "Tyres and brakes",
  "report.tempAvg": "Avg temp.",
  "report.tempMax": "Max temp.",
  "report.pressure": "Avg pressure",
  "report.wear": "Wear",
  "report.brakeTemp": "Brake max",
  "report.wheel.fl": "Front left",
  "report.wheel.fr": "Front right",
  "report.wheel.rl": "Rear left",
  "report.wheel.rr": "Rear right",
  "report.engine": "Engine",
  "report.maxRpm": "Max RPM",
  "report.limiter": "At the limiter (full throttle)",
  "report.water": "Water max",
  "report.oil": "Oil max",
  "report.driving": "Driving",
  "report.fullThrottlePct": "Full throttle",
  "report.coastingPct": "Coasting",
  "report.maxLatG": "Max lateral G",
  "report.maxBrakeG": "Max braking G",
  "report.maxSteering": "Max steering",
  "report.aids": "Aids and incidents",
  "report.lockups": "Lockups",
  "report.wheelspins": "Wheelspins",
  "report.offTracks": "Off track",
  "report.channels": "{n} {n:channel|channels} recorded in this lap.",

  "report.f.brakeLater": "Brake later — you usually start braking {m} before your best pass",
  "report.how.brakeLater":
    "Pick a fixed visual marker (board, kerb, shadow) and move the braking point a few metres later each lap until you reach the best pass ({bestM}).",
  "report.f.brakeEarlier": "Brake earlier — you usually brake {m} later than your best pass",
  "report.how.brakeEarlier":
    "Your best pass braked at {bestM} and still came out faster. Arriving a little earlier lets you release the brake smoothly and carry speed to the apex instead of fighting the car.",
  "report.f.carryMoreSpeed":
    "Carry more speed through the corner — {kmh} more at the slowest point on your best pass",
  "report.how.carryMoreSpeed":
    "You usually slow to {typicalKmh}; on your best pass you kept {bestKmh}. Come off the brake a little sooner and let the car roll to the apex rather than braking it down to a crawl.",
  "report.f.harderInitialBrake":
    "Brake harder at first — you usually reach {typicalPct} pedal, your best pass {bestPct}",
  "report.how.harderInitialBrake":
    "Hit the pedal firmly right at the braking point, while the car is straight and has the most grip, then ease off as you turn in. A soft first press only makes the braking zone longer.",
  "report.f.fasterBrakeBuild":
    "Build brake pressure faster — {typicalS} to the peak, {bestS} on your best pass",
  "report.how.fasterBrakeBuild":
    "Go from throttle to brake in one decisive move. The car takes the most pressure at the start of the zone, so don't creep up to it.",
  "report.f.earlierThrottle": "Full throttle earlier — {m} sooner on your best pass",
  "report.how.earlierThrottle":
    "As soon as the car points at the exit, open the steering and start squeezing the throttle. Feed it in progressively; don't wait for the car to be perfectly straight.",
  "report.f.lessCoasting": "Less coasting — {s} more off both pedals than on your best pass",
  "report.how.lessCoasting":
    "Between letting go of the brake and picking up the throttle the car only loses speed. Blend the pedals: as the brake comes off, the throttle starts to come in.",
  "report.f.sectionLoss": "This section is usually slower than on lap {bestLap}",
  "report.how.sectionLoss":
    "No single input stands out here. Watch lap {bestLap} through this section on the map and copy its line, braking point and exit.",
  "report.f.inconsistentBrakePoint": "Your braking point moves by {m} from lap to lap",
  "report.how.inconsistentBrakePoint":
    "Choose one fixed marker and brake at it every lap. A steady braking point comes first; moving it later comes after.",
  "report.f.lockups": "Wheels lock here on {laps} of {of} {of:lap|laps}",
  "report.how.lockups":
    "Release the pedal a little as you turn in: a tyre cannot brake and turn at its limit at the same time. Brake hard in a straight line, then let the pressure off progressively.",
  "report.setup.lockups":
    "move the brake balance a step away from the wheels that lock, or lower the brake pressure a little.",
  "report.f.theoreticalBest":
    "Your best sections add up to {theoreticalMs}, {gain} quicker than your best lap",
  "report.how.theoreticalBest":
    "The pace is already there, in pieces. Put it together one corner at a time rather than trying to find it all in one lap.",
  "report.f.consistency": "Your lap times vary by about {s} from lap to lap",
  "report.how.consistency":
    "Drive a few laps at nine tenths, hitting the same marks every time. Consistent laps are the base you push from.",
  "report.f.trackLimits": "Off the track {count} {count:time|times}, on {laps} {laps:lap|laps}",
  "report.how.trackLimits":
    "Keep the car inside the lines at the exits. Running wide rarely gains time, and the game may take the lap away.",
  "report.f.coasting": "You spend {pct} of the lap off both pedals",
  "report.how.coasting":
    "Find the places where you wait between brake and throttle, and close those gaps one at a time.",
  "report.f.limiter": "The engine sits on the rev limiter for {pct} of your full-throttle time",
  "report.how.limiter": "Change up a little earlier, before the limiter cuts the power.",
  "report.setup.limiter":
    "lengthen the top gears or the final drive so the limiter comes later on the straights.",
  "report.f.wheelspin": "The driven wheels spin about {perLap} {perLap:time|times} a lap",
  "report.how.wheelspin":
    "Be gentler with the throttle out of slow corners, and unwind the steering before going to full power.",
  "report.setup.wheelspin":
    "one step more traction control, or a softer anti-roll bar on the driven axle for grip out of the corners.",
  "report.f.tyreFrontHotter":
    "Front tyres {diff} hotter than the rears (average {front} vs {rear})",
  "report.how.tyreFrontHotter":
    "The fronts do more of the work, usually because the car pushes wide. Brake a little earlier and turn in more gently so they don't slide.",
  "report.setup.tyreFrontHotter":
    "a softer front anti-roll bar or a little more front downforce takes load off the fronts.",
  "report.f.tyreRearHotter": "Rear tyres {diff} hotter than the fronts (average {rear} vs {front})",
  "report.how.tyreRearHotter":
    "The rears slide or spin more than the fronts. Be smoother with the throttle on the way out of the corners.",
  "report.setup.tyreRearHotter":
    "a softer rear anti-roll bar or a little more rear downforce calms the rears.",
  "report.f.tyreLeftHotter": "Left tyres {diff} hotter than the rights (average {left} vs {right})",
  "report.how.tyreLeftHotter":
    "This usually comes from the track: it has more or faster corners one way. Only act if one tyre wears much faster than the others.",
  "report.f.tyreRightHotter":
    "Right tyres {diff} hotter than the lefts (average {right} vs {left})",
  "report.how.tyreRightHotter":
    "This usually comes from the track: it has more or faster corners one way. Only act if one tyre wears much faster than the others.",
  "report.f.tyreTemps":
    "Average tyre temperatures: front left {fl}, front right {fr}, rear left {rl}, rear right {rr}",
  "report.f.tyreWear":
    "Tyre wear per lap: front left {fl}, front right {fr}, rear left {rl}, rear right {rr}",
  "report.f.fuelPerLap": "Fuel used per lap: {perLap}",

  "coaching.guided": "Guided coaching",
  "coaching.detailed": "Detailed analysis",
  "coaching.intro":
    "Start with one adjustment at a time. These are differences observed against your best passes in this session; they suggest what to try, rather than guarantee a faster lap.",
  "coaching.noOpportunities":
    "No clear section opportunities were found. Review the detailed analysis or record more valid laps.",
  "coaching.observedLoss": "Observed difference: ≈ {seconds} s",
  "coaching.reference": "Reference: your best pass, lap {lap}",
  "coaching.evidenceOrder": "Typical execution / best pass in this session.",
  "coaching.interpretation": "Possible explanation:",
  "coaching.adjustment": "Suggested adjustment:",
  "coaching.exercise": "Next practice:",
  "coaching.viewSection": "View section",
  "coaching.seeOnMap": "See on the map",
  "coaching.save": "Save exercise",
  "coaching.saving": "Saving…",
  "coaching.saved": "Exercise saved",
  "coaching.limit": "You have reached 200 exercises. Delete an old exercise before saving another.",
  "coaching.saveFailed": "Could not save. Your changes are still here; try again.",
  "coaching.interpret.brakeLater":
    "You start braking earlier than you need to, so you spend longer on the brakes than on your best pass.",
  "coaching.interpret.brakeEarlier":
    "Braking later than your best pass leaves you too fast at turn-in, and the time goes at the exit.",
  "coaching.interpret.carryMoreSpeed":
    "You slow the car more than the corner asks; your best pass shows it holds more speed at the apex.",
  "coaching.interpret.harderInitialBrake":
    "The first press on the pedal is softer than on your best pass, so the car slows down later in the zone.",
  "coaching.interpret.fasterBrakeBuild":
    "You take longer to reach full braking pressure, and those first tenths are slow ones.",
  "coaching.interpret.earlierThrottle":
    "You reach full throttle later than on your best pass, and the whole straight after it pays for that.",
  "coaching.interpret.lessCoasting":
    "There is a gap between brake and throttle where the car rolls on neither pedal.",
  "coaching.interpret.sectionLoss":
    "The time goes through the whole section rather than in one place: line, rhythm and exit together.",
  "coaching.interpret.inconsistentBrakePoint":
    "Your braking point is not the same from lap to lap, so the corner is never driven the same way twice.",
  "coaching.interpret.lockups":
    "The wheels lock under braking on many laps: too much pressure for the grip, often while turning in.",
  "coaching.exercise.brakeLater":
    "Five laps: pick a marker and brake two or three metres later each lap, stopping as soon as the exit suffers.",
  "coaching.exercise.brakeEarlier":
    "Five laps: brake a car length earlier and focus on a clean, early return to the throttle.",
  "coaching.exercise.carryMoreSpeed":
    "Five laps: release the brake a little earlier and let the car roll to the apex, watching the minimum speed.",
  "coaching.exercise.harderInitialBrake":
    "Five laps: a firm, full press right at the braking point, then ease off as you turn in.",
  "coaching.exercise.fasterBrakeBuild":
    "Five laps: go from throttle to full brake in one quick, decisive move.",
  "coaching.exercise.earlierThrottle":
    "Five laps: start feeding in the throttle as soon as the car points at the exit.",
  "coaching.exercise.lessCoasting":
    "Five laps: overlap the pedals, bringing in the throttle as the brake comes off.",
  "coaching.exercise.sectionLoss":
    "Watch your best pass of this section on the map, then drive five laps copying its line and marks.",
  "coaching.exercise.inconsistentBrakePoint":
    "Ten laps at nine tenths, braking at exactly the same marker every time.",
  "coaching.exercise.lockups":
    "Five laps: brake hard in a straight line and release the pedal progressively as you turn in.",
};

// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { answersArrived } from "@/bridge/testing/fakeNativeSide";
import { setSettings } from "@/settings/store";
import { live } from "@/telemetry/live";
import { channelIndex } from "@/telemetry/registry";
import { FuelCard } from "./FuelCard";
import { SetupCard } from "./SetupCard";
import { StrategyPlanner } from "./StrategyPlanner";

afterEach(cleanup);

function type(label: string | RegExp, text: string, index = 0) {
  const field = screen.getAllByLabelText(label)[index];
  if (!field) {
    throw new Error(`no field ${String(label)}`);
  }
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

describe("fuel card", () => {
  it("starts from the defaults and plans the stops of a long race", () => {
    setSettings({ language: "en" });
    const { container } = render(<FuelCard unit="L" />);
    expect(container.querySelector(".tools-start-with strong")?.textContent).toBe("52.5 L");
    type("Laps", "60");
    type("Tank (L; 0 = no limit)", "50");
    expect(screen.getByText("Pit stops: 3")).toBeTruthy();
    const cells = [...container.querySelectorAll("tbody tr")].map((row) =>
      [...row.querySelectorAll("td")].map((cell) => cell.textContent),
    );
    expect(cells).toEqual([
      ["1", "15", "40.0 L (start)"],
      ["2", "15", "+37.5 L"],
      ["3", "15", "+37.5 L"],
      ["4", "15", "+37.5 L"],
    ]);
  });

  it("counts the laps of a timed race from the lap time", () => {
    setSettings({ language: "en" });
    render(<FuelCard unit="L" />);
    fireEvent.click(screen.getByRole("radio", { name: "Time" }));
    expect(screen.getByText(/^21 laps/)).toBeTruthy();
    type("Lap time", "1:75");
    expect((screen.getByLabelText("Lap time") as HTMLInputElement).value).toBe("1:30.000");
    type("Lap time", "2:00");
    expect(screen.getByText(/^16 laps/)).toBeTruthy();
  });

  it("offers the session's numbers once the game sends them, and takes them", async () => {
    setSettings({ language: "en" });
    vi.useFakeTimers();
    vi.stubGlobal("requestAnimationFrame", (draw: FrameRequestCallback) =>
      setTimeout(() => draw(performance.now()), 16),
    );
    vi.stubGlobal("cancelAnimationFrame", (id: number) => clearTimeout(id));
    const frame = (fuelPerLap: number | null) => {
      const v: (number | null)[] = Array(300).fill(null);
      v[channelIndex("fuel.perLapGame")] = fuelPerLap;
      live.applyFrame({ seq: 1, t: 0, cap: 4, source: 1, v });
    };
    try {
      frame(null);
      render(<FuelCard unit="kg" />);
      const take = screen.getByRole("button", { name: "Use this session's numbers" });
      expect((take as HTMLButtonElement).disabled).toBe(true);
      frame(1.726);
      await act(async () => vi.advanceTimersByTimeAsync(1000));
      expect((take as HTMLButtonElement).disabled).toBe(false);
      fireEvent.click(take);
      expect((screen.getByLabelText("Fuel per lap (kg)") as HTMLInputElement).value).toBe("1.73");
    } finally {
      frame(null);
      vi.unstubAllGlobals();
      vi.useRealTimers();
    }
  });

  it("gives no plan for a race beyond the form's laps", () => {
    setSettings({ language: "en" });
    render(<FuelCard unit="L" />);
    fireEvent.click(screen.getByRole("radio", { name: "Time" }));
    type("Lap time", "0,001");
    expect(screen.getByText("Fill in the race length, lap time and fuel per lap.")).toBeTruthy();
  });
});

describe("setup card", () => {
  it("suggests GT7's default sheet", () => {
    setSettings({ language: "en" });
    const { container } = render(<SetupCard family="gt7" />);
    const rows = [...container.querySelectorAll("tbody tr")];
    expect(rows).toHaveLength(16);
    expect(rows[0]?.textContent).toBe("Front natural frequency2.62 Hz");
    fireEvent.change(screen.getByLabelText("Drivetrain"), { target: { value: "AWD" } });
    expect(container.querySelectorAll("tbody tr")).toHaveLength(20);
  });
});

describe("strategy planner", () => {
  /** The planner, once its list of sessions to measure has arrived. */
  async function showPlanner(unit?: string) {
    render(<StrategyPlanner unit={unit} />);
    await answersArrived();
  }

  it("compares the scenarios of a 20-lap race", async () => {
    setSettings({ language: "en" });
    await showPlanner("L");
    fireEvent.change(screen.getByLabelText("Base lap time"), { target: { value: "1:30.000" } });
    type("Fuel per lap (L)", "2.5");
    type("Tank capacity (L)", "100");
    type("Added time per lap of tyre age (s)", "0.5");
    const table = screen.getByRole("table", { name: "Scenario comparison" });
    const rows = within(table).getAllByRole("row").slice(1);
    expect(rows.map((row) => within(row).getAllByRole("cell")[2]?.textContent)).toEqual([
      "31:35.000",
      "31:10.000",
      "31:18.500",
    ]);
    expect(rows.map((row) => within(row).getAllByRole("cell")[3]?.textContent)).toEqual([
      "+25 s",
      "+0 s",
      "+8.5 s",
    ]);
    expect(screen.getByRole("button", { name: "View 1-stop plan" }).ariaPressed).toBe("true");
    expect(screen.getByText("Plan · stops: 1")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "View 2-stop plan" }));
    expect(screen.getByText("Plan · stops: 2")).toBeTruthy();
  });

  it("keeps what was typed while the page is left, until the game changes", async () => {
    setSettings({ language: "en" });
    const typedLaps = () => (screen.getAllByLabelText("Laps")[0]! as HTMLInputElement).value;
    const visit = async (game: string) => {
      cleanup();
      render(<StrategyPlanner unit="L" keepFor={game} />);
      await answersArrived();
    };
    await visit("gt7");
    type("Laps", "35");
    fireEvent.change(screen.getByLabelText("Base lap time"), { target: { value: "1:58.000" } });
    await visit("gt7");
    expect(typedLaps()).toBe("35");
    expect((screen.getByLabelText("Base lap time") as HTMLInputElement).value).toBe("1:58.000");
    await visit("f1");
    expect(typedLaps()).toBe("20");
    await visit("gt7");
    expect(typedLaps()).toBe("20");
  });

  it("asks for a unit when it is not given one", async () => {
    setSettings({ language: "en" });
    await showPlanner();
    expect(screen.getByText("Choose the fuel unit before comparing scenarios.")).toBeTruthy();
    expect(screen.queryByRole("table")).toBeNull();
  });
});

import { expect, test } from "vitest";
import { blankNode } from "@/dashboard/document/nodes";
import type { DashboardScreen } from "@/dashboard/document/types";
import { newPhoneKey, phoneAddress, streamAddress, widgetAddresses } from "./overlayAddresses";

test("a phone key is 24 letters and digits, each random byte taken modulo 62", () => {
  const bytes = [0, 25, 26, 61, 62, 255];
  const key = newPhoneKey((into) => into.forEach((_, index) => (into[index] = bytes[index % 6]!)));
  expect(key).toBe("AZa9AH".repeat(4));
  expect(newPhoneKey()).toMatch(/^[A-Za-z0-9]{24}$/);
});

test("the addresses of the stream and of a phone", () => {
  expect([streamAddress(40123, -1), streamAddress(40123, 5)]).toEqual([
    "http://127.0.0.1:40123/?overlay=1",
    "http://127.0.0.1:40123/?overlay=1&screen=6",
  ]);
  expect(phoneAddress("192.168.0.4", 40123, -1, "k".repeat(16))).toBe(
    `http://192.168.0.4:40123/?overlay=1&phone=1&screen=1&key=${"k".repeat(16)}`,
  );
});

test("a group is listed once, with the box of its members; hidden widgets are not", () => {
  const group = { ...blankNode("group", "  ", { x: 0, y: 0, width: 10, height: 10 }), zIndex: 2 };
  const members = [
    { ...blankNode("gear.large", "Gear", { x: 100, y: 50, width: 200, height: 100 }) },
    { ...blankNode("rpm.bar", "RPM", { x: 250, y: 120, width: 150, height: 80 }) },
  ].map((node) => ({ ...node, parentId: group.id }));
  const speed = {
    ...blankNode("speed.number", "Speed & co", { x: 0, y: 0, width: 90, height: 40 }),
  };
  const hidden = { ...blankNode("delta.number", "Delta", { x: 0, y: 0, width: 9, height: 9 }) };
  const screen: DashboardScreen = {
    id: "s",
    name: "Race",
    background: "",
    templateId: "",
    nodes: [group, ...members, { ...speed, zIndex: 1 }, { ...hidden, hidden: true }],
  };
  expect(widgetAddresses(screen, 2, 40123)).toEqual([
    {
      id: speed.id,
      name: "Speed & co",
      size: "90×40",
      address: `http://127.0.0.1:40123/?overlay=1&screen=3&widget=${encodeURIComponent(speed.id)}`,
    },
    expect.objectContaining({ id: group.id, name: "group", size: "400×200" }),
  ]);
});

import { useMemo, type ComponentType, type FunctionComponent } from "react";
import type { WidgetConfig } from "../document/types";
import { useWidget } from "../runtime/context";
import {
  fieldsOf,
  readOptions,
  type Options,
  type OptionTable,
  type PropertyField,
} from "./options";

/** A renderer, and what the editor offers for it. */
export interface PropertySheet {
  Renderer: FunctionComponent<{ config: WidgetConfig; typeConfig: WidgetConfig }>;
  fields: readonly PropertyField[];
  /** The `config` keys that hold a channel id or a list of them. */
  channelKeys: readonly string[];
  /** The renderer follows the font settings of the style. */
  typography: boolean;
  /** The renderer follows the node's value options. */
  valueSection: boolean;
}

type Traits = Partial<Pick<PropertySheet, "channelKeys" | "typography" | "valueSection">>;

/** Joins a component to its options, which it receives as properties. */
export function propertySheet<Table extends OptionTable>(
  Widget: ComponentType<Options<Table>>,
  table: Table,
  traits: Traits = {},
): PropertySheet {
  const fields = fieldsOf(table);
  const channelFields = fields.filter(({ type }) => type === "channel" || type === "channels");

  function Renderer({ config, typeConfig }: { config: WidgetConfig; typeConfig: WidgetConfig }) {
    const { palette } = useWidget();
    const options = useMemo(
      () => readOptions(table, config, typeConfig, palette),
      [config, typeConfig, palette],
    );
    return <Widget {...options} />;
  }

  return {
    Renderer,
    fields,
    channelKeys: channelFields.map(({ key }) => key),
    typography: false,
    valueSection: false,
    ...traits,
  };
}

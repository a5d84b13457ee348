import { Fragment, useEffect, useRef, useState } from "react";
import { Badge, Icon, SearchInput, tipAttributes } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { provenanceInGame } from "@/telemetry/games";
import { channelById, type ChannelDef, type ChannelKind } from "@/telemetry/registry";
import { useDocument } from "../../document/store";
import { categoryHeading, channelChoices, packetMark, provenanceLetter } from "./channelChoices";
import { SOURCE_TONES } from "./NodeHeader";
import "./ChannelPicker.css";

interface ChannelPickerProps {
  value: string;
  kinds?: readonly ChannelKind[];
  onChange(id: string): void;
}

function Choice(props: { channel: ChannelDef; chosen: boolean; onPick(): void }) {
  const { channel, chosen, onPick } = props;
  const t = useT();
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const provenance = provenanceInGame(channel, game);
  const packet = packetMark(channel, game);
  const tip = [
    channel.id,
    channel.description,
    provenance === "DERIVED" && channel.formula && `${t("editor.calculation")}: ${channel.formula}`,
  ]
    .filter(Boolean)
    .join("\n");
  return (
    <li
      role="option"
      data-channel={channel.id}
      aria-selected={chosen}
      className="channel-choice row"
      onClick={onPick}
      {...tipAttributes(tip)}
    >
      <span className="channel-choice-label">
        {language === "pt-BR" ? channel.labelPt : channel.label}
      </span>
      <Badge tone={SOURCE_TONES[provenance]}>{provenanceLetter(channel, game)}</Badge>
      {packet && <Badge tone="warn">{packet}</Badge>}
    </li>
  );
}

/** A channel chosen from a list that the driver can search by name, id or category. */
export function ChannelPicker({ value, kinds, onChange }: ChannelPickerProps) {
  const t = useT();
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const showSingleSource = useSettings((settings) => settings.showSingleSource);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const root = useRef<HTMLDivElement>(null);
  const chosen = channelById(value);

  useEffect(() => {
    if (!open) {
      return;
    }
    root.current?.querySelector("input")?.focus();
    const outside = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) {
        setOpen(false);
      }
    };
    document.addEventListener("pointerdown", outside);
    return () => document.removeEventListener("pointerdown", outside);
  }, [open]);

  const choices = open
    ? channelChoices({ game, kinds, current: value, showSingleSource, query })
    : [];
  const pick = (id: string) => {
    setOpen(false);
    setQuery("");
    if (id !== value) {
      onChange(id);
    }
  };
  return (
    <div
      className="channel-picker"
      ref={root}
      onKeyDown={(event) => {
        if (event.key === "Escape" && open) {
          event.stopPropagation();
          setOpen(false);
        } else if (event.key === "Enter" && open && choices[0]) {
          // Enter takes the first channel that the search found.
          event.preventDefault();
          pick(choices[0].id);
        }
      }}
    >
      <button
        type="button"
        className="channel-picker-button"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span className="channel-picker-text">
          <span>
            {chosen
              ? language === "pt-BR"
                ? chosen.labelPt
                : chosen.label
              : t("editor.chooseChannel")}
          </span>
          {value && <code>{value}</code>}
        </span>
        <Icon name={open ? "ChevronUp" : "ChevronDown"} size={14} />
      </button>
      {open && (
        <div className="channel-picker-popup">
          <SearchInput value={query} onChange={setQuery} placeholder={t("editor.search")} />
          <ul role="listbox" aria-label={t("editor.chooseChannel")}>
            {choices.map((channel, at) => (
              <Fragment key={channel.id}>
                {choices[at - 1]?.category !== channel.category && (
                  <li role="presentation" className="channel-picker-heading">
                    {categoryHeading(channel.category, language)}
                  </li>
                )}
                <Choice
                  channel={channel}
                  chosen={channel.id === value}
                  onPick={() => pick(channel.id)}
                />
              </Fragment>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}

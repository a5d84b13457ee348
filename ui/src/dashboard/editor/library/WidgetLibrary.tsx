import { useMemo, useState, type DragEvent } from "react";
import { Badge, Heading, Icon, IconButton, SearchInput, tipAttributes } from "@/controls";
import { pick, useLanguage, useT } from "@/i18n";
import { useIsTouch } from "@/platform/device";
import { toggleFavorite, useSettings } from "@/settings/store";
import { rewordForGame } from "@/telemetry/wording";
import { useDocument } from "../../document/store";
import { bindingOf, isMissingPacket } from "../../widgets/binding";
import { capabilitiesOf } from "@/telemetry/games";
import {
  channelById,
  PACKET_LABEL,
  searchUnavailable,
  type UnavailableChannel,
} from "@/telemetry/registry";
import { classNames } from "@/base/classNames";
import { SOURCE_TEXTS, SOURCE_TONES } from "../panels/NodeHeader";
import {
  CATEGORY_NAMES,
  WIDGET_CATEGORIES,
  type WidgetCategory,
} from "../../widgets/catalogue/categories";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import { isUsableInGame, widgetType } from "../../widgets/registry";
import { WIDGET_DRAG_TYPE } from "../EditorCanvas";
import { addWidget } from "../operations";
import { shownProvenance } from "./provenance";
import { searchWidgetTypes } from "./search";
import "./WidgetLibrary.css";

const MAX_RESULTS = 200;
const RECENT_SHOWN = 5;
const OPEN_AT_FIRST = "Essentials";

interface ItemProps {
  type: WidgetType;
  onAdded?(): void;
}

function LibraryItem({ type, onAdded }: ItemProps) {
  const t = useT();
  const language = useLanguage();
  const touch = useIsTouch();
  const favorite = useSettings((settings) => settings.favorites.includes(type.type));
  const game = useDocument((state) => state.game);
  const binding = bindingOf(type);
  const provenance = shownProvenance(binding, game);
  const packets = capabilitiesOf(game).packets;
  const unavailableNow = packets && isMissingPacket(binding);
  const formulas = binding.channels.flatMap((id) => channelById(id)?.formula ?? []);
  const tip = [
    rewordForGame(pick(type.name, language)),
    `${t("editor.source")}: ${t(SOURCE_TEXTS[provenance])}`,
    packets && `${t("editor.requiresLabel")}: ${PACKET_LABEL[binding.requires]}`,
    rewordForGame(pick(type.description, language)),
    ...formulas.map((formula) => `${t("editor.calculation")}: ${formula}`),
    binding.singleSource && t("source.singleSource.help"),
    unavailableNow && t("editor.unavailableNow"),
  ]
    .filter(Boolean)
    .join("\n");
  const add = () => {
    addWidget(type.type);
    onAdded?.();
  };
  function dragStart(event: DragEvent) {
    event.dataTransfer.setData(WIDGET_DRAG_TYPE, type.type);
    event.dataTransfer.effectAllowed = "copy";
  }
  return (
    <li
      className={classNames("library-item row", unavailableNow && "unavailable")}
      {...tipAttributes(tip)}
      draggable={!touch}
      onDragStart={dragStart}
      onDoubleClick={add}
      onKeyDown={(event) => event.key === "Enter" && event.target === event.currentTarget && add()}
      tabIndex={0}
      data-type={type.type}
    >
      <Icon name={type.icon} />
      <div className="library-item-text">
        <span className="library-item-name">{rewordForGame(pick(type.name, language))}</span>
        <div className="library-item-badges row">
          <Badge tone={SOURCE_TONES[provenance]}>{t(SOURCE_TEXTS[provenance])}</Badge>
          {packets && binding.requires !== "packet.A" && (
            <Badge tone={unavailableNow ? "warn" : "neutral"}>
              {PACKET_LABEL[binding.requires]}
            </Badge>
          )}
          {binding.singleSource && <span title={t("source.singleSource.help")}>◐</span>}
        </div>
      </div>
      <IconButton
        icon="Star"
        label={t("editor.favorites")}
        active={favorite}
        onClick={() => toggleFavorite(type.type)}
      />
      <IconButton icon="Plus" label={t("editor.add")} onClick={add} />
    </li>
  );
}

function ItemList({ types, onAdded }: { types: readonly WidgetType[]; onAdded?(): void }) {
  return (
    <ul className="library-list">
      {types.map((type) => (
        <LibraryItem key={type.type} type={type} onAdded={onAdded} />
      ))}
    </ul>
  );
}

interface GroupProps {
  category: WidgetCategory;
  types: WidgetType[];
  open: boolean;
  onToggle(): void;
  onAdded?(): void;
}

function CategoryGroup({ category, types, open, onToggle, onAdded }: GroupProps) {
  const language = useLanguage();
  const heading = pick(CATEGORY_NAMES[category], language);
  return (
    <section className="library-group">
      <button
        type="button"
        className="library-group-head row"
        aria-expanded={open}
        onClick={onToggle}
      >
        <Icon name={open ? "ChevronDown" : "ChevronRight"} />
        <span>{heading}</span>
        <span className="library-count">{types.length}</span>
      </button>
      {open && <ItemList types={types} onAdded={onAdded} />}
    </section>
  );
}

/** What the game cannot send that matches the query, for games that keep such a list. */
function notSentMatching(query: string, game: string): UnavailableChannel[] {
  return capabilitiesOf(game).unavailableList ? searchUnavailable(query) : [];
}

function NotSent({ missing }: { missing: readonly UnavailableChannel[] }) {
  const t = useT();
  const language = useLanguage();
  if (missing.length === 0) {
    return null;
  }
  return (
    <section className="library-group">
      <h5 className="row">
        <Icon name="Ban" /> {t("editor.notSent")}
      </h5>
      <ul className="library-list">
        {missing.map((channel) => {
          const reason = language === "pt-BR" ? channel.reasonPt : channel.reason;
          return (
            <li
              key={channel.id}
              className="library-item row disabled"
              aria-disabled
              {...tipAttributes(reason)}
            >
              <Icon name="Ban" />
              <div className="library-item-text">
                <span className="library-item-name">
                  {language === "pt-BR" ? channel.labelPt : channel.label}
                </span>
                <div className="library-item-badges row">
                  <Badge tone="err">{t("editor.unavailable")}</Badge>
                  <small>{reason}</small>
                </div>
              </div>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

/** The widget types the user can add, found by search or by category. */
export function WidgetLibrary({ onAdded }: { onAdded?(): void }) {
  const t = useT();
  const language = useLanguage();
  const [query, setQuery] = useState("");
  // Kept here, so that a search does not close what the user had opened.
  const [opened, setOpened] = useState<ReadonlySet<string>>(() => new Set([OPEN_AT_FIRST]));
  const toggle = (category: string) =>
    setOpened((was) => {
      const now = new Set(was);
      if (!now.delete(category)) {
        now.add(category);
      }
      return now;
    });
  const game = useDocument((state) => state.game);
  const showSingleSource = useSettings((settings) => settings.showSingleSource);
  const favorites = useSettings((settings) => settings.favorites);
  const recent = useSettings((settings) => settings.recent);
  const usable = (type: WidgetType | undefined): type is WidgetType =>
    type !== undefined &&
    isUsableInGame(type, game) &&
    (showSingleSource || !bindingOf(type).singleSource);
  const candidates = useMemo(
    () => searchWidgetTypes(query, language).filter(usable),
    // `usable` reads only what is listed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [query, language, game, showSingleSource],
  );
  const byId = (ids: readonly string[]) => ids.map(widgetType).filter(usable);
  const notSent = notSentMatching(query, game);

  return (
    <div className="library">
      <Heading>{t("boxes.widgets")}</Heading>
      <SearchInput
        value={query}
        onChange={setQuery}
        placeholder={t("editor.searchWidgets")}
        label={t("editor.search")}
      />
      {query.trim() !== "" ? (
        <>
          <ItemList types={candidates.slice(0, MAX_RESULTS)} onAdded={onAdded} />
          <NotSent missing={notSent} />
          {candidates.length === 0 && notSent.length === 0 && (
            <p className="library-none">{t("editor.noMatch")}</p>
          )}
        </>
      ) : (
        <>
          {byId(favorites).length > 0 && (
            <section className="library-group">
              <h5 className="row">
                <Icon name="Star" /> {t("editor.favorites")}
              </h5>
              <ItemList types={byId(favorites)} onAdded={onAdded} />
            </section>
          )}
          {byId(recent).length > 0 && (
            <section className="library-group">
              <h5 className="row">
                <Icon name="ClockArrowLeft" /> {t("editor.recent")}
              </h5>
              <ItemList types={byId(recent).slice(0, RECENT_SHOWN)} onAdded={onAdded} />
            </section>
          )}
          <h5>{t("editor.allWidgets")}</h5>
          {WIDGET_CATEGORIES.map((category) => {
            const types = candidates.filter((type) => type.category === category);
            return (
              types.length > 0 && (
                <CategoryGroup
                  key={category}
                  category={category}
                  types={types}
                  open={opened.has(category)}
                  onToggle={() => toggle(category)}
                  onAdded={onAdded}
                />
              )
            );
          })}
        </>
      )}
    </div>
  );
}

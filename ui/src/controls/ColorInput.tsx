import { resolveToken } from "@/dashboard/theme/palette";
import { useT } from "@/i18n";
import { IconButton } from "./IconButton";
import { Input } from "./Input";
import "./ColorInput.css";

interface ColorInputProps {
  /** A colour, or a token of the dashboard's palette such as "$green". */
  value: string;
  /** Called on every change, so a caller that keeps a history should merge them. */
  onChange(color: string): void;
  allowEmpty?: boolean;
}

export function ColorInput({ value, onChange, allowEmpty }: ColorInputProps) {
  const t = useT();
  const color = resolveToken(value);
  return (
    <span className="color-input">
      <input
        type="color"
        aria-label={t("common.color")}
        value={/^#[0-9a-f]{6}$/i.test(color) ? color : "#000000"}
        onChange={(event) => onChange(event.target.value)}
      />
      <Input className="mono" spellCheck={false} value={color} onChange={onChange} />
      {allowEmpty && value && (
        <IconButton icon="X" size={13} label={t("common.reset")} onClick={() => onChange("")} />
      )}
    </span>
  );
}

import { useLive } from "@/state/live";
import { useFontSize, useWidget } from "../../runtime/context";
import * as option from "../options";
import { Label, Line } from "../parts/Line";
import { propertySheet } from "../propertySheet";
import { carModel } from "./carModel";

const OPTIONS = {
  maker: option.bool({ en: "Maker", pt: "Marca" }, true),
  category: option.bool({ en: "Category", pt: "Categoria" }, true),
};

const SAMPLE_CAR: Partial<Record<string, string>> = {
  "vehicle.manufacturer": "Porsche",
  "vehicle.carName": "911 GT3 R",
  "vehicle.category": "GT3",
};

function CarIdentity(shows: option.Options<typeof OPTIONS>) {
  const { editor, language } = useWidget();
  const driven = useLive("meta");
  const texts = editor && !driven["vehicle.carName"] ? SAMPLE_CAR : driven;
  const maker = texts["vehicle.manufacturer"] ?? "";
  const category = texts["vehicle.category"] || texts["vehicle.class"] || "";
  return (
    <>
      {shows.maker && <Label text={maker} />}
      <Line className="w-value" style={{ fontSize: useFontSize(0.36, 0.13) }}>
        {carModel(texts["vehicle.carName"] ?? "", maker, language)}
      </Line>
      {shows.category && <Label text={category} />}
    </>
  );
}

export const carIdentity = propertySheet(CarIdentity, OPTIONS);

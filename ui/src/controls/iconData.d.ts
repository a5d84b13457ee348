// The types of lucide-react's icon modules, which also export the shapes their components draw.
// The paths of tsconfig.json send "lucide-react/icons/*" here.
export declare const __iconData: {
  name: string;
  node: readonly (readonly [tag: string, attributes: Readonly<Record<string, string>>])[];
};

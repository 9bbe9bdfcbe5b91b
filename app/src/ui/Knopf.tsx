import type { ButtonHTMLAttributes } from 'react';

// A button in one of four kinds; `breit` fills the row.
type KnopfArt = 'primaer' | 'sekundaer' | 'text' | 'gefahr';
export function Knopf({
  art = 'primaer',
  breit,
  className,
  ...rest
}: ButtonHTMLAttributes<HTMLButtonElement> & { art?: KnopfArt; breit?: boolean }) {
  return (
    <button
      type="button"
      {...rest}
      className={`knopf knopf-${art}${breit ? ' knopf-breit' : ''}${className ? ` ${className}` : ''}`}
    />
  );
}

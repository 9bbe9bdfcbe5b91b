import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { PasswortRegeln } from '../../accounts/security/PasswortRegeln';
import { GEWERKE, geburtstagEingabe, geburtstagIso } from '../../accounts/session/registrierung';
import { pruefePasswort } from '../../core/accounts';
import { serverSeite, supabase } from '../../data/backend/supabase';
import { Auswahl, Eingabe, FehlerBox, Feld, Icon, Knopf, PasswortEingabe } from '../../ui';

// Served by the server, which takes an operator's own pages from its data directory.
const AGB_PFAD = '/rechtliches/agb.html';
const DATENSCHUTZ_PFAD = '/rechtliches/datenschutz.html';

type Rolle = 'admin' | 'member';

const LEER = {
  name: '',
  geburtstag: '',
  orgName: '',
  trade: '',
  ceo: '',
  address: '',
  zip: '',
  city: '',
  phone: '',
  orgEmail: '',
  email: '',
  passwort: '',
  inviteCode: '',
};

export function Register() {
  const { registerAsAdmin, registerAsMember, resendConfirmation } = useAuth();
  const navigate = useNavigate();
  const [rolle, setRolle] = useState<Rolle>('admin');
  const [f, setF] = useState(LEER);
  const [akzeptiert, setAkzeptiert] = useState(false);
  const [betrieb, setBetrieb] = useState<string | null>(null);
  const [fehler, setFehler] = useState<string | null>(null);
  const [laeuft, setLaeuft] = useState(false);
  const [gesendet, setGesendet] = useState(false);
  const [erneut, setErneut] = useState<string | null>(null);

  const set = (k: keyof typeof LEER) => (e: { target: { value: string } }) => setF((alt) => ({ ...alt, [k]: e.target.value }));

  const wechsleRolle = (r: Rolle) => {
    if (r === rolle) return;
    setRolle(r);
    setF(LEER);
    setAkzeptiert(false);
    setBetrieb(null);
    setFehler(null);
  };

  const pruefeCode = async (e: FormEvent) => {
    e.preventDefault();
    setFehler(null);
    setLaeuft(true);
    const { data, error } = await supabase.rpc('validate_invite_code', { p_code: f.inviteCode.trim().toUpperCase() });
    setLaeuft(false);
    if (error) return setFehler('Fehler bei der Validierung. Versuche es erneut.');
    const antwort = (Array.isArray(data) ? data[0] : data) as { valid?: boolean; org_name?: string } | null;
    if (!antwort?.valid) return setFehler('Ungültiger Einladungscode.');
    setBetrieb(antwort.org_name ?? '');
  };

  const passwortOk = f.passwort !== '' && pruefePasswort(f.passwort).erfuellt;
  const felderOk =
    rolle === 'admin'
      ? [f.name, f.orgName, f.trade, f.email, f.ceo, f.address, f.zip, f.city, f.phone, f.orgEmail].every((v) => v.trim() !== '') &&
        /^\d{5}$/.test(f.zip.trim())
      : [f.name, f.email].every((v) => v.trim() !== '');
  const bereit = akzeptiert && passwortOk && felderOk && !laeuft;

  const absenden = async (e: FormEvent) => {
    e.preventDefault();
    if (!bereit) return;
    setFehler(null);
    setLaeuft(true);
    const gemeinsam = {
      name: f.name,
      email: f.email.trim(),
      password: f.passwort,
      birthday: geburtstagIso(f.geburtstag),
      termsAcceptedAt: new Date().toISOString(),
    };
    const fehlerText =
      rolle === 'admin'
        ? await registerAsAdmin({
            ...gemeinsam,
            orgName: f.orgName,
            trade: f.trade,
            address: f.address,
            zip: f.zip,
            city: f.city,
            phone: f.phone,
            orgEmail: f.orgEmail,
            ceo: f.ceo,
          })
        : await registerAsMember({ ...gemeinsam, inviteCode: f.inviteCode });
    setLaeuft(false);
    if (fehlerText) setFehler(fehlerText);
    else setGesendet(true);
  };

  if (gesendet) {
    return (
      <div className="auth-seite">
        <div className="auth-inhalt" style={{ textAlign: 'center' }}>
          <div className="auth-kopf">
            <h1 className="auth-titel">Bestätigungs-E-Mail gesendet</h1>
            <p className="auth-untertitel">
              Wir haben eine E-Mail an <b style={{ color: 'var(--text)' }}>{f.email.trim()}</b> gesendet. Klicke auf den Link um
              dein Konto zu aktivieren.
            </p>
          </div>
          {erneut && <div className={erneut === 'E-Mail erneut gesendet!' ? 'erfolg-box' : 'fehler-box'}>{erneut}</div>}
          <Knopf
            art="sekundaer"
            breit
            onClick={async () => {
              const fe = await resendConfirmation(f.email);
              setErneut(fe ?? 'E-Mail erneut gesendet!');
            }}
          >
            E-Mail erneut senden
          </Knopf>
          <p className="hinweis-text">
            Falsche E-Mail?{' '}
            <button
              className="link-knopf"
              onClick={() => {
                setGesendet(false);
                setErneut(null);
              }}
            >
              E-Mail ändern
            </button>
          </p>
          <Knopf breit onClick={() => void navigate('/login')}>
            Zurück zum Login
          </Knopf>
        </div>
      </div>
    );
  }

  const memberSchritt1 = rolle === 'member' && betrieb === null;

  return (
    <div className="auth-seite">
      <form className="auth-inhalt" onSubmit={memberSchritt1 ? pruefeCode : absenden} noValidate>
        <button type="button" className="zurueck" onClick={() => void navigate('/')}>
          <Icon name="chevron-back-outline" size={18} />
        </button>
        <div className="auth-kopf">
          <h1 className="auth-titel">Konto erstellen</h1>
          <p className="auth-untertitel">Wer bist du in deinem Betrieb?</p>
        </div>
        <div className="rollen-wahl" role="group">
          <button type="button" aria-pressed={rolle === 'admin'} onClick={() => wechsleRolle('admin')}>
            👷 Chef / Admin
          </button>
          <button type="button" aria-pressed={rolle === 'member'} onClick={() => wechsleRolle('member')}>
            🔨 Mitarbeiter
          </button>
        </div>

        {memberSchritt1 ? (
          <>
            <Feld label="Einladungscode">
              <Eingabe
                value={f.inviteCode}
                onChange={(e) => setF((a) => ({ ...a, inviteCode: e.target.value.toUpperCase() }))}
                placeholder="z. B. A3K9MX"
                autoCapitalize="characters"
                className="code-eingabe"
                maxLength={6}
              />
            </Feld>
            <FehlerBox text={fehler} />
            <Knopf type="submit" breit disabled={f.inviteCode.trim() === '' || laeuft}>
              Weiter
            </Knopf>
          </>
        ) : (
          <>
            {rolle === 'member' && (
              <div className="erfolg-box">
                Betrieb „{betrieb}“ gefunden. Vervollständige jetzt deine Registrierung.
                <div style={{ fontWeight: 700, fontSize: 17, marginTop: 4 }}>{betrieb}</div>
              </div>
            )}
            <Feld label="Dein Name">
              <Eingabe value={f.name} onChange={set('name')} placeholder="Max Mustermann" autoComplete="name" />
            </Feld>
            <Feld label="Geburtstag (optional)">
              <Eingabe
                value={f.geburtstag}
                inputMode="numeric"
                placeholder="TT.MM.JJJJ"
                onChange={(e) => setF((a) => ({ ...a, geburtstag: geburtstagEingabe(e.target.value, a.geburtstag) }))}
              />
            </Feld>
            {rolle === 'admin' && (
              <>
                <Feld label="Betriebsname">
                  <Eingabe value={f.orgName} onChange={set('orgName')} placeholder="Mustermann GmbH" autoComplete="organization" />
                </Feld>
                <Feld label="Gewerk">
                  <Auswahl value={f.trade} onChange={set('trade')}>
                    <option value="" disabled>
                      Gewerk auswählen...
                    </option>
                    {GEWERKE.map((g) => (
                      <option key={g} value={g}>
                        {g}
                      </option>
                    ))}
                  </Auswahl>
                </Feld>
                <Feld label="Geschäftsführer / Inhaber">
                  <Eingabe value={f.ceo} onChange={set('ceo')} />
                </Feld>
                <Feld label="Straße + Hausnummer">
                  <Eingabe value={f.address} onChange={set('address')} autoComplete="street-address" />
                </Feld>
                <div className="zeile-2">
                  <Feld label="PLZ">
                    <Eingabe
                      value={f.zip}
                      inputMode="numeric"
                      onChange={(e) => setF((a) => ({ ...a, zip: e.target.value.replace(/\D/g, '').slice(0, 5) }))}
                      autoComplete="postal-code"
                    />
                  </Feld>
                  <Feld label="Stadt">
                    <Eingabe value={f.city} onChange={set('city')} autoComplete="address-level2" />
                  </Feld>
                </div>
                <Feld label="Telefon">
                  <Eingabe value={f.phone} onChange={set('phone')} type="tel" autoComplete="tel" />
                </Feld>
                <Feld label="Firmen-E-Mail">
                  <Eingabe value={f.orgEmail} onChange={set('orgEmail')} type="email" />
                </Feld>
              </>
            )}
            <Feld label="E-Mail">
              <Eingabe value={f.email} onChange={set('email')} type="email" autoComplete="email" />
            </Feld>
            <Feld label="Passwort">
              <PasswortEingabe value={f.passwort} onChange={set('passwort')} autoComplete="new-password" />
            </Feld>
            <PasswortRegeln passwort={f.passwort} />
            <label className="haken">
              <input type="checkbox" checked={akzeptiert} onChange={(e) => setAkzeptiert(e.target.checked)} />
              <span>
                Ich akzeptiere die{' '}
                <a href={serverSeite(AGB_PFAD)} target="_blank" rel="noreferrer" onClick={(e) => e.stopPropagation()}>
                  AGB
                </a>{' '}
                und habe die{' '}
                <a href={serverSeite(DATENSCHUTZ_PFAD)} target="_blank" rel="noreferrer" onClick={(e) => e.stopPropagation()}>
                  Datenschutzerklärung
                </a>{' '}
                zur Kenntnis genommen.
              </span>
            </label>
            <FehlerBox text={fehler} />
            <Knopf type="submit" breit disabled={!bereit}>
              {rolle === 'admin' ? 'Betrieb erstellen' : 'Beitreten'}
            </Knopf>
          </>
        )}
      </form>
    </div>
  );
}

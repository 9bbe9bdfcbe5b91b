import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../accounts/session/AuthProvider';
import { NeuesPasswortFormular } from '../../accounts/security/NeuesPasswortFormular';
import { Knopf } from '../../ui';

const TEXTE = {
  neu: 'Neues Passwort',
  wiederholen: 'Passwort bestätigen',
  wiederholenPlatzhalter: 'Passwort wiederholen',
  knopf: 'Passwort setzen',
};

export function ResetPassword() {
  const { setzeNeuesPasswort, finishPasswordRecovery, passwortBrauchtCode } = useAuth();
  const navigate = useNavigate();
  const [fertig, setFertig] = useState(false);

  const zumLogin = async () => {
    await finishPasswordRecovery();
    void navigate('/login', { replace: true });
  };

  return (
    <div className="auth-seite">
      <div className="auth-inhalt">
        <div className="auth-kopf">
          <h1 className="auth-titel">Neues Passwort setzen</h1>
          <p className="auth-untertitel">Gib dein neues Passwort ein.</p>
        </div>
        {fertig ? (
          <>
            <div className="erfolg-box">Passwort erfolgreich geändert!</div>
            <Knopf breit onClick={() => void zumLogin()}>
              Zum Login
            </Knopf>
          </>
        ) : (
          <NeuesPasswortFormular
            texte={TEXTE}
            brauchtCode={passwortBrauchtCode}
            setzen={async (neu, code) => {
              const f = await setzeNeuesPasswort(neu, code);
              if (!f) setFertig(true);
              return f;
            }}
          />
        )}
      </div>
    </div>
  );
}

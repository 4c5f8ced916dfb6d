#pragma once
// Stored secrets (passwords of the database, the certificate, SMTP and NFS-e,
// the CSC, the integration keys): sealed with AES-256-GCM under the
// installation's credential key, which never goes into the database, so that
// a copy of the database (or of a settings file) alone holds no readable
// secret.
//
// The key is 32 random bytes, written as 64 hexadecimal digits in the file
// "credenciais.chave" of the maker's folder, shared by every program of the
// system on the station:
//   - machine-wide, beside the programs' machine-wide settings
//     (<machine folder>/Teralim Rudaziza/credenciais.chave), readable by its
//     owner and the folder's group only (mode 0640, the folder's group): the
//     administrator and the programs' users;
//   - where the user may not write the machine-wide folder, the user's own
//     (<user folder>/Teralim Rudaziza/credenciais.chave, mode 0600).
// The machine-wide key is made wherever that folder lets the user make it,
// also by a user who has a key of her own (which still opens what it
// sealed). A machine-wide key that this user cannot read (another account
// made it out of this user's reach) is left aside: the user's own key, made
// when missing, opens what it sealed and seals what this user types, which
// the other users and stations cannot read. A secret sealed with the user's
// own key (the machine key unreadable, or none and not this user's to make)
// is said once a process, in the log ("[A] Chave das credenciais: ...") and,
// where the program shows messages, to the user, with what the
// administrator does (the key or the folder given to its group, the user
// added to it); a machine key this user cannot read is also said so by the
// start-up. The install makes the machine-wide folder set-group-ID with the
// programs' users' group (GrupoProgramas unless told another), so that a key
// made there is that group's; the texts name the group the key or the
// folder has.
// A key set by hand in the machine-wide INI ("Configurações",
// "ChaveCredenciais", 64 hexadecimal digits) comes before both. Secrets are
// sealed with the first key found and read with any of them, so that a key
// made later machine-wide does not lose what a user's own key sealed. Every
// station that shares a database needs the same key (the file copied).
#include <string>
#include <string_view>

namespace quarv {

// The group of the programs' users that the install gives the machine-wide
// folder.
inline constexpr const char* GrupoProgramas = "quarv";

// Where the key is kept machine-wide and for this user.
std::string ArquivoChaveCredenciaisMaquina();
std::string ArquivoChaveCredenciaisUsuario();

// The first start of a program on a station: makes the key when there is
// none machine-wide (there when this user may write there, whatever key of
// her own she has; else the user's own when she has none; two programs
// starting at once keep one key). Returns the file of the key
// in use (empty when it is the INI's). A key file that cannot be read, or
// one that cannot be made, raises; a machine-wide key this user cannot read
// does not (see above).
std::string GarantirChaveCredenciais();
// The programs' start-up hook: GarantirChaveCredenciais, its error logged
// ("[E] Chave das credenciais: ..."), never raised; the secrets then say it
// where they are used. With Mostrar (a program that shows windows), a
// machine-wide key this user cannot read is also told in a message, and so
// is a secret later sealed with the user's own key (once a process).
void PrepararChaveCredenciais(bool Mostrar = false);
// What the user is told of a machine-wide key this user cannot read: the
// file, the group and what the administrator does (Motivo: the system's
// reason, when known).
std::string TextoChaveIlegivel(const std::string& Motivo = {});
// What the user is told when there is no machine-wide key and this user may
// not make it: the user's key that seals, the files, the group and what the
// administrator does.
std::string TextoChaveDoUsuario();

// The group of the programs' users that the machine-wide folder has (the
// key's, else the folder's, else GrupoProgramas), and this account's name:
// for the texts that tell what the administrator does.
std::string GrupoDaMaquina();
std::string NomeDaConta();

// The sealed form of a secret ("{qv2}" + Base64 of nonce, text and tag);
// empty stays empty. The key is made when there is none yet.
std::string CodificarSegredo(const std::string& texto);
// A secret as stored: the sealed form (read with any of the station's keys;
// a value sealed with a key this station lacks raises), the older
// stored-value codec's form ("{qv1}"), or clear text as it is.
std::string DecodificarSegredo(const std::string& armazenado);
// The same, an unmarked value read as the stored-value codec's bare form
// (CodificarTexto): the older SMTP, NFS-e and certificate passwords.
std::string DecodificarSenhaArmazenada(const std::string& armazenado);
// Whether a stored value is in the sealed form ("{qv2}"); one that is not
// is written again sealed at its next save.
bool SegredoSelado(std::string_view armazenado);
// Whether a stored value carries a secret's marker ("{qv1}" or "{qv2}").
bool SegredoMarcado(std::string_view armazenado);

}  // namespace quarv

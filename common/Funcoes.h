#pragma once
// The maker's toolbox shared by every program: folders and INI files of the
// program, window positions, the confirmation box, text and number routines,
// check digits, date differences and national holidays, and system look-ups.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace ui {
class TComponent;
class TCustomForm;
}  // namespace ui
namespace rtl {
class TStringList;
}  // namespace rtl

namespace quarv {

// ---- Folders, files and INI -------------------------------------------------

// The maker's folder name under the application-data folders.
inline constexpr const char* PastaFabricante = "Teralim Rudaziza";

// Folder of the running program, with a trailing separator.
std::string PastaAplicacao();
// File name without folder and without its extension (when it has one); an
// empty name stands for the running program.
std::string NomeAplicacao(std::string_view arquivo = {});
// Per-user and machine-wide folders of the program (created when missing),
// with a trailing separator.
std::string PastaUsuario();
std::string PastaComum();
// The station's lock folder of the embedded engine ("travas" in the maker's
// machine-wide folder): the install makes it, the group's (02770), so that
// every account of the group opening one local database file meets the same
// locks (db::PrepararMotorEmbarcado). Not made here.
std::string PastaTravasEstacao();
// The program's folder in the user's data folder, created when missing, with
// a trailing separator: where every file the program writes by default goes
// (an installed program's own folder is not the user's to write).
std::string PastaDados();
// Its "Log" folder, created when missing, with a trailing separator.
std::string PastaLogs();
// The user's skins ("Skins/" of the user's data folder, where a download
// goes), and the file of a skin: the user's, else the one the install put
// beside the program ("Skins/", named even when missing).
std::string PastaSkinsUsuario();
std::string ArquivoSkin(const std::string& nome);
// The per-user and machine-wide INI files of the program.
std::string ArquivoIniUsuario();
std::string ArquivoIniComum();
// The user's own values of the machine-wide settings: read before the
// machine-wide INI and written where that one cannot be (see TIniComum).
std::string ArquivoIniComumUsuario();
// The same of another program of the maker, by its name ("QUARVERP"): its
// folder in the user's data folder, its per-user INI, its machine-wide INI
// and the user's values over that one.
std::string PastaDadosDe(std::string_view programa);
std::string ArquivoIniUsuarioDe(std::string_view programa);
std::string ArquivoIniComumDe(std::string_view programa);
std::string ArquivoIniComumUsuarioDe(std::string_view programa);
// Each character a file name cannot hold replaced by "_".
std::string NomeArquivoValido(std::string_view texto);

// Version block of a program file.
struct TVersaoArquivo {
    std::string CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright,
        OriginalFilename, ProductName, ProductVersion, ModuleName;
};
// One value of the version block ("ProductVersion", "FileVersion", ...); empty
// when the file carries none.
std::string LerInfoVersao(const std::string& arquivo, std::string_view nome);
TVersaoArquivo LerVersaoArquivo(const std::string& arquivo);

// ---- Windows and dialogs ----------------------------------------------------

// Each window's position lives in the per-user INI, in a section named after
// the form: "Esquerda", "Topo", "Largura" and "Altura" (client size) and
// "EstadoForm" (0 normal, 1 minimised, 2 maximised).
void RestaurarPosicaoForm(ui::TCustomForm& form);
void SalvarPosicaoForm(ui::TCustomForm& form);
// A window of the given outer size at (esquerda, topo) brought back where the
// user can reach it on a screen of the given size: a window beyond the right
// or bottom edge is moved in to touch it, one beyond the left edge or above
// the top (where its title bar cannot be caught) to the edge.
void TrazerParaTela(int& esquerda, int& topo, int largura, int altura, int larguraTela,
                    int alturaTela);

// Yes/No box titled "Confirmação"; true for Yes. With padraoNao the No
// button is the default.
bool Confirmar(std::string_view mensagem, bool padraoNao = false, ui::TCustomForm* dono = nullptr);

// The first open form of exactly this class, shown again and brought to the
// front; null when none is open.
ui::TCustomForm* MostrarFormAberto(const std::type_info& classe);
ui::TComponent* DonoFormsAplicacao();
// The name a second window of one form class takes under one owner: the
// base, else the base with "_1", "_2"... (the first the owner lacks).
std::string NomeLivre(const ui::TComponent* dono, const std::string& base, const ui::TComponent* alem = nullptr);
// Runs the form's creation step and shows it non-modally / modally and frees
// it; a form whose creation fails is freed.
void MostrarNovoForm(ui::TCustomForm* form);
void MostrarModalELiberar(ui::TCustomForm* form);

// With reutilizar, the open form of the class comes forward; otherwise (or
// with none open) a new one owned by the application is shown, non-modal.
template <class T>
T* MostrarForm(bool reutilizar = true) {
    if (reutilizar)
        if (ui::TCustomForm* aberto = MostrarFormAberto(typeid(T))) return static_cast<T*>(aberto);
    T* form = new T(DonoFormsAplicacao());
    MostrarNovoForm(form);
    return form;
}
// Creates the form without owner, shows it modally and frees it.
template <class T>
void MostrarFormModal() {
    MostrarModalELiberar(new T(nullptr));
}
// Bits per pixel of the screen.
int ProfundidadeCores();

// ---- Texts and numbers ------------------------------------------------------

char SeparadorDecimal();
// Only digits and the decimal separator, converted; nothing left raises
// rtl::EConvertError.
double ExtrairNumero(std::string_view texto);
// "+", "-", digits and the decimal separator; "(" in front negates; nothing
// left gives 0.
double ConverterTextoValor(std::string_view texto);
// Cut to, or filled up to, the length.
std::string CompletarDireita(std::string_view texto, int tamanho, char preenchimento = ' ');
// Blanks in front up to the length (never cut).
std::string AlinharDireita(std::string_view texto, int tamanho);
// The trimmed text with the fill char on both sides up to the width; an odd
// surplus goes to the right.
std::string Centralizar(std::string_view texto, int largura, char preenchimento = ' ');
std::string RepetirTexto(std::string_view texto, int vezes);

// Measures a text in the printer's units; registered by the printing layer.
using TMedidorTexto = std::function<int(std::string_view)>;
void RegistrarMedidorImpressora(TMedidorTexto medidor);
// Splits off the first line of the text at a width in characters or, with
// porImpressora, in units of the printer's canvas; the text keeps the rest.
std::string QuebrarTexto(std::string& texto, int largura, bool porImpressora = false);
std::string QuebrarTexto(std::string& texto, int largura, const TMedidorTexto& medidor);

// Cut at the first blank (at the second when the first word has at most two
// letters), never longer than the length.
std::string TruncarNaPalavra(std::string_view texto, int tamanho);
// A menu caption without "&" and without a trailing "...".
std::string LimparCaptionMenu(std::string_view caption);
// Keeps, in order, the characters that occur in the allowed set.
std::string ManterCaracteres(std::string_view texto, std::string_view permitidos);
// Joins the non-empty values with the separator.
std::string Concatenar(const std::vector<std::string>& valores, std::string_view separador);
// Field number indice (from 0) of the text split at the separator; "" when missing.
std::string ObterCampo(std::string_view texto, char separador, int indice);
// Appends name, the list's name-value separator and value.
void AdicionarNomeValor(rtl::TStringList& lista, std::string_view nome, std::string_view valor);
// The destination takes a copy of the source's items; the source is freed.
void AtribuirELiberar(rtl::TStringList& destino, rtl::TStringList* origem);
// The text before the list's name-value separator of the item (empty when
// the item has none).
std::string NomeDoItem(const rtl::TStringList& lista, int indice);
// The value with "." as decimal separator and the given decimals followed by
// up to four more when present.
std::string FormatarNumeroPonto(double valor, int decimais);
uint8_t ValorOuPadrao(uint8_t a, uint8_t b);
double TruncarCentavos(double valor);
// The amount in Portuguese words ("UM REAL", ...), as TValorPorExtenso writes it.
std::string ValorPorExtenso(double valor);

// CPF (up to 11 digits) or CNPJ (more than 11 characters; its first twelve
// digits or letters, the alphanumeric form) with valid check digits; small
// letters are read as capitals, separators ignored.
bool CPFCNPJValido(std::string_view texto);
// "99.999.999/9999-99" for 14 characters ("12.ABC.345/0001-77": an
// alphanumeric CNPJ's letters kept, in capitals), "999.999.999-99" for a CPF;
// "" without digits or letters.
std::string FormatarCPFCNPJ(std::string_view texto);
inline std::string FormatarDocumento(std::string_view texto) { return FormatarCPFCNPJ(texto); }
// The digits of a CPF/CNPJ for a file whose layout holds it in digits only
// (SPED Fiscal, EFD-Contribuições, Sintegra): a CNPJ of the alphanumeric form
// raises "O CNPJ ... (<campo>) é alfanumérico, e o leiaute do <arquivo> só
// admite CPF/CNPJ de dígitos...", never cut to its digits (another document).
std::string DigitosCPFCNPJDoLeiaute(std::string_view documento, std::string_view campo, std::string_view arquivo);
// The refusal of a consumer's document on an NFC-e, whose layout holds a
// CPF/CNPJ in digits only: "O CNPJ ... do consumidor é alfanumérico, e a
// NFC-e só admite CPF/CNPJ de dígitos" for a CNPJ of the alphanumeric form,
// "" for any other.
std::string RecusaCNPJAlfanumericoNFCe(std::string_view documento);
// Mod-11 check of a digit text with weights 2..pesoMaximo from the right.
// resto = sum mod 11; the result is "0" for remainder 0, else 11 - remainder
// ("10" for remainder 1: callers decide what that means).
std::string Modulo11(std::string_view digitos, int pesoMaximo, int& resto);
std::string Modulo11(std::string_view digitos, int pesoMaximo);

// Byte scrambler of stored values (a compatibility format, not a protection):
// byte i XOR key byte (i mod 4). Applying it twice gives the text back.
std::string EmbaralharXOR(std::string_view texto);
std::string EmbaralharXOR(std::string_view texto, const uint8_t (&chave)[4]);

// ---- Dates ------------------------------------------------------------------

// Calendar difference; false with all 0 when either date is empty (0) or the
// earlier date is after the later one.
bool DiferencaDatas(rtl::TDateTime anterior, rtl::TDateTime posterior, int& anos, int& meses,
                    int& dias);
// "1a 2m 16d" (only the parts that are not 0); empty when the difference fails.
std::string DiferencaDatasTexto(rtl::TDateTime anterior, rtl::TDateTime posterior);
// Easter Sunday of the Gregorian calendar.
rtl::TDateTime DomingoPascoa(int ano);
// National holidays, fixed and movable.
bool Feriado(rtl::TDateTime data);
// A date that books money or tax (a payment, a receipt, a due date, an
// account's movement, a note's issue) lies between 01/01/1900 and
// 31/12/2099: one outside (a year typed short, "27" read as 0027) is
// refused naming its field (RecusaDataDeDinheiro).
bool DataDeDinheiroAceita(rtl::TDateTime data);
std::string RecusaDataDeDinheiro(rtl::TDateTime data, std::string_view campo);
// The day a payment's money reaches its account: the day it was taken plus
// its method's credit days (DIAS_CREDITO), moved on past Saturdays, Sundays
// and holidays to the next working day when the method says so
// (DATA_CREDITO_PROXIMO_DIA_UTIL). The one rule of every card row and
// receipt.
rtl::TDateTime DataCredito(rtl::TDateTime dia, int diasCredito, bool proximoDiaUtil);

// ---- System -----------------------------------------------------------------

std::string NomeComputador();
// First IPv4 address of the host name, "0.0.0.0" when it does not resolve.
std::string EnderecoIP(const std::string& host);
// A running process whose executable name or full path equals the text (case ignored).
bool ProcessoEmExecucao(const std::string& executavel);
// Starts the command line and waits for it; nothing happens when it cannot start.
void ExecutarEAguardar(const std::string& linhaComando, const std::string& pastaTrabalho = {});
// Starts the command line without waiting.
void ExecutarPrograma(const std::string& linhaComando, bool novaInstancia = false);

// Outside programs the system starts (the calculator, a text editor, the
// remote-support tool) are settings of the machine-wide INI, section
// "Programas"; an empty setting means the function is not available here.
inline constexpr const char* ProgramaCalculadora = "Calculadora";
inline constexpr const char* ProgramaEditorTexto = "EditorTexto";
inline constexpr const char* ProgramaSuporteRemoto = "SuporteRemoto";   // process name
std::string ProgramaConfigurado(std::string_view chave);
// Starts the configured program with the extra arguments; false, after telling
// the user the function is not available here, when the setting is empty.
bool ExecutarProgramaConfigurado(std::string_view chave, const std::vector<std::string>& argumentos = {});

}  // namespace quarv

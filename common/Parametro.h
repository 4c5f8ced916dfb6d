#pragma once
// The program's settings: the company row of PARAMETROS, the dotted keys of
// CONFIGURACAO and the station's INI files, reached through one object.
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/IniFile.h"
#include "platform/rtl/Variant.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// ---- Key store ----------------------------------------------------------------
// Type codes of CONFIGURACAO.TIPO.
inline constexpr int TipoConfigInteiro = 0;
inline constexpr int TipoConfigBooleano = 1;
inline constexpr int TipoConfigDecimal = 3;
inline constexpr int TipoConfigTexto = 4;
inline constexpr int TipoConfigMoeda = 12;

// Characters per row of a long value.
inline constexpr int TamanhoParteConfiguracao = 240;

// Every routine works on Database, or on the main connection when null; a
// connection that is not connected reads as empty and writes nothing.
//
// The text of a key. A row whose value equals the default stored with it
// reads as the default passed now. A key that is missing is written with the
// default when GravarSeNaoExiste is set, unless it is a long value (it has a
// ".reccount" row) that lost a part: that one reads as the default and is
// left as it is.
void LerConfiguracao(const std::string& Nome, const std::string& Padrao, bool GravarSeNaoExiste,
                     std::string& Valor, db::TIBDatabase* Database = nullptr,
                     int Tipo = TipoConfigTexto);
// True when the text read is a non-zero integer.
bool LerConfiguracaoBool(const std::string& Nome, bool Padrao, bool GravarSeNaoExiste,
                         db::TIBDatabase* Database = nullptr);
// Text that is not an integer reads as Padrao.
int LerConfiguracaoInt(const std::string& Nome, int Padrao, bool GravarSeNaoExiste,
                       db::TIBDatabase* Database = nullptr);
// Writes the key (in parts of 240 characters, with Nome + ".reccount", all in
// one transaction). With ExcluirSePadrao, a value equal to its default that is
// empty (or "0" for the numeric types 0, 1 and 3) deletes the key instead.
// Decimals are written with "," (the fixed Brazilian form).
void GravarConfiguracao(const std::string& Nome, int Tipo, const rtl::Variant& Valor,
                        db::TIBDatabase* Database = nullptr, bool ExcluirSePadrao = false,
                        const rtl::Variant& ValorPadrao = rtl::Variant(std::string()));
// Deletes the key's rows (its parts when it has a ".reccount").
void ExcluirConfiguracao(const std::string& Nome, db::TIBDatabase* Database = nullptr);

// Decimal and money texts of the key store: "," or "." as the decimal
// separator (no thousands separator). EConvertError when not a number.
double TextoConfiguracaoParaDecimal(std::string_view texto);
// Money as stored: "." as separator, up to four decimals ("1500.25").
std::string MoedaParaTextoConfiguracao(rtl::Currency valor);
rtl::Currency TextoConfiguracaoParaMoeda(std::string_view texto);

// "{app}", "{anomes}", "{ano}", "{mes}" and "{dia}" (any case) replaced.
std::string ExpandirCaminho(const std::string& Caminho);

// ---- INI files ----------------------------------------------------------------
// The per-user INI, the machine-wide INI and (read-only use) the point of
// sale's machine-wide INI. Made on first use, shared by the process.
rtl::TCustomIniFile& GetIniFile();
rtl::TCustomIniFile& GetIniFile2();
rtl::TCustomIniFile& GetIniFile3();
// The machine-wide INI path with this program's name replaced by "PDVQUARV".
std::string ArquivoIniPDV();

// ---- Parameters object ----------------------------------------------------------
class TParametros {
public:
    // Reads through ADatabase, or through the main connection when null.
    explicit TParametros(db::TIBDatabase* ADatabase = nullptr);
    ~TParametros();
    TParametros(const TParametros&) = delete;
    TParametros& operator=(const TParametros&) = delete;

    db::TIBDatabase* Database() const { return FDatabase; }
    void SetDatabase(db::TIBDatabase* value) { FDatabase = value; }

    // One column (or expression over PA., EN., CI.) of the company row 1 as
    // text; empty without a row or a connection. The name must be a column
    // reference: anything else raises.
    std::string GetParametro(const std::string& FieldName);
    // Whether the machine-wide INI can be written.
    bool PodeGravarTerminal();

    // The machine-wide INI.
    rtl::TCustomIniFile& Terminal() { return *FTerminal; }

    // Cached for the object's lifetime (0 false, 1 true, 2 not read yet; -1).
    bool GetJustificarExclusao();
    void SetJustificarExclusao(bool v);
    int GetQtdMinimaCaracteresJustificativaExclusao();
    void SetQtdMinimaCaracteresJustificativaExclusao(int v);

private:
    db::TIBDatabase* FDatabase;
    std::unique_ptr<rtl::TCustomIniFile> FTerminal;
    unsigned char FJustificarExclusao = 2;
    int FQtdMinimaJustificativaExclusao = -1;
    std::string FPathArquivoCertificado;
};

// The process's parameters object, made on first use.
TParametros& Parametros();
// Frees it (the next call makes a new one).
void LiberarParametros();

}  // namespace quarv

#pragma once
// The terminal's own settings, in the point of sale's machine-wide INI: the
// receipt printer, barcode reader, scale, pinpad and TEF switches, the skin,
// the cash number and courtesy message, and the kind of stored record the
// sale screen opens. Read once; most setters write the whole set back.
#include <string>
#include <string_view>
#include <utility>

namespace rtl {
class TCustomIniFile;
}

namespace quarv::pdv {

// The three choices below are read from the station's INI as numbers: their
// fixed type keeps any number written there a value of its own (the
// unknown ones take the default branch), not an undefined one.
// How the receipt printer is reached.
enum TTipoComunicacao : int { tcSerial, tcTCP, tcRaw, tcUSB };
// Where the QR code of a TEF payment is shown.
enum TExibirQrCode : int { eqrLeitor, eqrTela, eqrPapel };
// The kind of stored record "Inserir" opens into the sale.
enum TChaveConjunto : int { ccPedido, ccFicha, ccPacote };

// The receipt-printer model that prints through a printer of the system
// (stored in the INI as -1).
inline constexpr int ModeloImpressoraGrafico = 255;

class TConfiguracoes {
public:
    // ini: the file read and written; none gives the program's machine-wide INI.
    explicit TConfiguracoes(rtl::TCustomIniFile* ini = nullptr);

    void Ler();
    // Writes every key (never "NFCe", "Modelo" or "ChaveOrcamento") and
    // flushes the file.
    void Gravar();
    std::string ReadString(std::string_view secao, std::string_view chave, std::string_view padrao) const;
    // By INF_Tipo: "COM1", "tcp:host:port", "RAW:printer", "USB[:device]".
    std::string GetPortaINFPosPrinter() const;
    bool GetINF_IsModeloGrafico() const { return INF_Modelo == ModeloImpressoraGrafico; }

    // Read-only.
    const std::string& NFCe_CaminhoCertificado() const { return nfceCaminhoCertificado_; }
    const std::string& NFCe_SenhaCertificado() const { return nfceSenhaCertificado_; }

    // The values as last read or set. Set<Name> below store a value; those
    // marked "and write" write the whole configuration at once.
    std::string DocFiscal_Mensagem;
    int DocFiscal_NumCaixa = 1;
    int INF_Modelo = 1;
    // The station's file names its receipt printer (a new station's names
    // none until its settings window saves one).
    bool INF_Definida = false;
    TTipoComunicacao INF_Tipo = tcSerial;
    std::string INF_PortaSerial = "COM1";
    int INF_BaudRate = 9600;
    int INF_DataBits = 8;
    int INF_Parity = 0;
    int INF_Handshaking = 0;
    int INF_StopBits = 0;
    std::string INF_ImpressoraGrafico;
    std::string INF_EnderecoTcp;
    int INF_PortaTcp = 0;
    std::string INF_DriverUSB;
    int INF_IntervaloEnvioBytes = 0;
    int INF_Timeout = 10;
    int INF_LinhasBuffer = 0;
    int INF_EspacoEntreLinhas = 0;
    int INF_Colunas = 48;
    int INF_Gaveta = 1;
    bool INF_SinalInvertidoGaveta = false;
    int Scanner_Modelo = 0;
    int Scanner_Porta = 1;
    int Scanner_TempoResposta = 20;
    int Balanca_ModeloBalanca = 0;
    int Balanca_Handshake = 0;
    int Balanca_Paridade = 0;
    int Balanca_BitsParada = 0;
    int Balanca_BitsDados = 8;
    int Balanca_TaxaBits = 9600;
    std::string Balanca_Porta = "COM1";
    int Balanca_Timeout = 3000;
    int Pinpad_Porta = 0;
    TExibirQrCode ExibirQrCode = eqrLeitor;
    bool TEF_ValidarStatusImpressora = true;
    bool DesativarTEF = false;
    std::string Skin = "ClearLooks-BLUE.skn";
    TChaveConjunto ChaveConjunto = ccFicha;

    // Setters that store the value and write the whole configuration.
#define QUARV_GRAVA(Nome, Tipo) \
    void Set##Nome(Tipo v) {  \
        Nome = std::move(v);  \
        Gravar();             \
    }
    QUARV_GRAVA(DocFiscal_Mensagem, std::string)
    QUARV_GRAVA(DocFiscal_NumCaixa, int)
    void SetINF_Modelo(int v) {
        INF_Modelo = v;
        INF_Definida = true;
        Gravar();
    }
    QUARV_GRAVA(INF_Tipo, TTipoComunicacao)
    QUARV_GRAVA(INF_PortaSerial, std::string)
    QUARV_GRAVA(INF_BaudRate, int)
    QUARV_GRAVA(INF_DataBits, int)
    QUARV_GRAVA(INF_Parity, int)
    QUARV_GRAVA(INF_Handshaking, int)
    QUARV_GRAVA(INF_StopBits, int)
    QUARV_GRAVA(INF_ImpressoraGrafico, std::string)
    QUARV_GRAVA(INF_EnderecoTcp, std::string)
    QUARV_GRAVA(INF_PortaTcp, int)
    QUARV_GRAVA(INF_DriverUSB, std::string)
    QUARV_GRAVA(INF_IntervaloEnvioBytes, int)
    QUARV_GRAVA(INF_Timeout, int)
    QUARV_GRAVA(INF_LinhasBuffer, int)
    QUARV_GRAVA(INF_EspacoEntreLinhas, int)
    QUARV_GRAVA(INF_Colunas, int)
    QUARV_GRAVA(INF_Gaveta, int)
    QUARV_GRAVA(INF_SinalInvertidoGaveta, bool)
    QUARV_GRAVA(Scanner_Modelo, int)
    QUARV_GRAVA(Scanner_Porta, int)
    QUARV_GRAVA(Scanner_TempoResposta, int)
    QUARV_GRAVA(Balanca_TaxaBits, int)
    QUARV_GRAVA(Balanca_Timeout, int)
    QUARV_GRAVA(Pinpad_Porta, int)
    QUARV_GRAVA(TEF_ValidarStatusImpressora, bool)
    QUARV_GRAVA(DesativarTEF, bool)
    QUARV_GRAVA(Skin, std::string)
    QUARV_GRAVA(ChaveConjunto, TChaveConjunto)
#undef QUARV_GRAVA
    // Setters that only store (the value reaches the file with the next write).
    void SetBalanca_ModeloBalanca(int v) { Balanca_ModeloBalanca = std::move(v); }
    void SetBalanca_Handshake(int v) { Balanca_Handshake = std::move(v); }
    void SetBalanca_Paridade(int v) { Balanca_Paridade = std::move(v); }
    void SetBalanca_BitsParada(int v) { Balanca_BitsParada = std::move(v); }
    void SetBalanca_BitsDados(int v) { Balanca_BitsDados = std::move(v); }
    void SetBalanca_Porta(std::string v) { Balanca_Porta = std::move(v); }
    void SetExibirQrCode(TExibirQrCode v) { ExibirQrCode = std::move(v); }

private:
    rtl::TCustomIniFile& ini_;
    std::string nfceCaminhoCertificado_, nfceSenhaCertificado_;
};

// The process's terminal configuration, read on first use.
TConfiguracoes& Configuracoes();
// Frees it (the next call reads the INI again).
void LiberarConfiguracoes();

}  // namespace quarv::pdv

/*
 * Loads the terminal's settings from an INI file into public fields and writes them back as a
 * whole. Ler runs on construction and Gravar after most setters, so the fields are the working
 * copy and the file the lasting one. One object, created on first use, serves the whole process
 * until LiberarConfiguracoes drops it. The certificate's password is the exception to the INI: it
 * is first sought in the shared parameters.
 */
#include "pos/Configuracoes.h"

#include <memory>

#include "common/ContasIntegracao.h"
#include "common/Parametro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"

namespace quarv::pdv {

namespace {
// The model as the INI holds it: 255 (graphic) is written as -1.
int ModeloLido(int v) { return v == -1 ? ModeloImpressoraGrafico : v; }
// The inverse of ModeloLido: 255 goes out as -1 and comes back as 255, and other models pass
// unchanged.
int ModeloGravado(int v) { return v == ModeloImpressoraGrafico ? -1 : v; }
}  // namespace

// Keeps a reference, not a copy: a file passed in must outlive this object.
TConfiguracoes::TConfiguracoes(rtl::TCustomIniFile* ini) : ini_(ini ? *ini : GetIniFile2()) { Ler(); }

// Replaces the fields with what the file holds, so a value stored but not yet written is lost. A
// missing key gives the default stated beside it, the same as the field's initial value in the
// class where it has one.
void TConfiguracoes::Ler() {
    const rtl::TCustomIniFile& i = ini_;
    DocFiscal_Mensagem = i.ReadString("DocFiscal", "Mensagem", "");
    DocFiscal_NumCaixa = i.ReadInteger("DocFiscal", "NumCaixa", 1);

    nfceCaminhoCertificado_ = i.ReadString("NFCe", "CaminhoCertificado", "");
    // Cleared first, so that a repeated reading whose lookup fails does not keep the former
    // password.
    nfceSenhaCertificado_.clear();
    try {
        nfceSenhaCertificado_ = Parametros().GetSenhaCertificado();
    } catch (const rtl::Exception&) {
        // Without the shared database the station's own value is used.
    }
    // Reached both when the lookup raised and when it answered with an empty password. The
    // station's value is kept encoded and has to be decoded before use.
    if (nfceSenhaCertificado_.empty())
        nfceSenhaCertificado_ = DecodificarSenhaArmazenada(i.ReadString("NFCe", "SenhaCertificado", ""));

    // "Protocolo" wins. Without it the model comes from "Modelo", which counts from one less: 3
    // there gives 4 here, and with neither key the result is 0 + 1 = 1. A "Protocolo" of -1
    // becomes 255.
    INF_Modelo = ModeloLido(i.ReadInteger("INF", "Protocolo", i.ReadInteger("INF", "Modelo", 0) + 1));
    // Noted apart from the model, because a default of 1 looks the same as a 1 chosen. Gravar
    // relies on it to leave "Protocolo" out.
    INF_Definida = i.ValueExists("INF", "Protocolo") || i.ValueExists("INF", "Modelo");
    INF_Tipo = static_cast<TTipoComunicacao>(i.ReadInteger("INF", "Tipo", 0));
    INF_PortaSerial = i.ReadString("INF", "Porta", "COM1");
    INF_BaudRate = i.ReadInteger("INF", "BaudRate", 9600);
    INF_DataBits = i.ReadInteger("INF", "DataBits", 8);
    INF_Parity = i.ReadInteger("INF", "Parity", 0);
    INF_Handshaking = i.ReadInteger("INF", "Handshaking", 0);
    INF_StopBits = i.ReadInteger("INF", "StopBits", 0);
    INF_ImpressoraGrafico = i.ReadString("INF", "ImpressoraGrafico", "");
    INF_EnderecoTcp = i.ReadString("INF", "EnderecoTcp", "");
    INF_PortaTcp = i.ReadInteger("INF", "PortaTcp", 0);
    INF_DriverUSB = i.ReadString("INF", "DriverUSB", "");
    INF_IntervaloEnvioBytes = i.ReadInteger("INF", "IntervaloEnvioBytes", 0);
    INF_Timeout = i.ReadInteger("INF", "Timeout", 10);
    INF_LinhasBuffer = i.ReadInteger("INF", "LinhasBuffer", 0);
    INF_EspacoEntreLinhas = i.ReadInteger("INF", "EspacoEntreLinhas", 0);
    INF_Colunas = i.ReadInteger("INF", "Colunas", 48);
    INF_Gaveta = i.ReadInteger("INF", "Gaveta", 1);
    INF_SinalInvertidoGaveta = i.ReadBool("INF", "SinalInvertidoGaveta", false);

    Skin = i.ReadString("OpcoesGerais", "Skin", "ClearLooks-BLUE.skn");
    // The older key "ChaveOrcamento" is used only while "ChaveConjunto" is missing; without both,
    // 1 gives ccFicha. Gravar writes the newer key, which from then on decides.
    ChaveConjunto = static_cast<TChaveConjunto>(
        i.ReadInteger("OpcoesGerais", "ChaveConjunto", i.ReadInteger("OpcoesGerais", "ChaveOrcamento", 1)));

    Scanner_Modelo = i.ReadInteger("Scanner", "ModeloScanner", 0);
    Scanner_Porta = i.ReadInteger("Scanner", "Porta", 1);
    Scanner_TempoResposta = i.ReadInteger("Scanner", "TempoResposta", 20);
    Balanca_ModeloBalanca = i.ReadInteger("Balanca", "ModeloBalanca", 0);
    Balanca_Handshake = i.ReadInteger("Balanca", "Handshake", 0);
    Balanca_Paridade = i.ReadInteger("Balanca", "Paridade", 0);
    Balanca_BitsParada = i.ReadInteger("Balanca", "BitsParada", 0);
    Balanca_BitsDados = i.ReadInteger("Balanca", "BitsDados", 8);
    Balanca_TaxaBits = i.ReadInteger("Balanca", "TaxaBits", 9600);
    Balanca_Porta = i.ReadString("Balanca", "Porta", "COM1");
    Balanca_Timeout = i.ReadInteger("Balanca", "Timeout", 3000);
    Pinpad_Porta = i.ReadInteger("TEF", "PortaPinpad", 0);
    ExibirQrCode = static_cast<TExibirQrCode>(i.ReadInteger("TEF", "QRCode", 0));
    TEF_ValidarStatusImpressora = i.ReadBool("TEF", "ValidarStatusImpressora", true);
    DesativarTEF = i.ReadBool("TEF", "DesativarTEF", false);
}

// Writes the fields as they stand, changed or not, so an edit made to these keys elsewhere since
// the last reading is overwritten. It also carries along what the store-only setters left in
// memory.
void TConfiguracoes::Gravar() {
    rtl::TCustomIniFile& i = ini_;
    i.WriteString("DocFiscal", "Mensagem", DocFiscal_Mensagem);
    i.WriteInteger("DocFiscal", "NumCaixa", DocFiscal_NumCaixa);
    // Only a printer chosen is written: a new station keeps naming none.
    if (INF_Definida) i.WriteInteger("INF", "Protocolo", ModeloGravado(INF_Modelo));
    // The enums are stored as their numbers, so reordering their members would change the meaning
    // of files already written.
    i.WriteInteger("INF", "Tipo", INF_Tipo);
    i.WriteString("INF", "Porta", INF_PortaSerial);
    i.WriteInteger("INF", "BaudRate", INF_BaudRate);
    i.WriteInteger("INF", "DataBits", INF_DataBits);
    i.WriteInteger("INF", "Parity", INF_Parity);
    i.WriteInteger("INF", "Handshaking", INF_Handshaking);
    i.WriteInteger("INF", "StopBits", INF_StopBits);
    i.WriteString("INF", "ImpressoraGrafico", INF_ImpressoraGrafico);
    i.WriteString("INF", "EnderecoTcp", INF_EnderecoTcp);
    i.WriteInteger("INF", "PortaTcp", INF_PortaTcp);
    i.WriteString("INF", "DriverUSB", INF_DriverUSB);
    i.WriteInteger("INF", "IntervaloEnvioBytes", INF_IntervaloEnvioBytes);
    i.WriteInteger("INF", "Timeout", INF_Timeout);
    i.WriteInteger("INF", "LinhasBuffer", INF_LinhasBuffer);
    i.WriteInteger("INF", "EspacoEntreLinhas", INF_EspacoEntreLinhas);
    i.WriteInteger("INF", "Colunas", INF_Colunas);
    i.WriteInteger("INF", "Gaveta", INF_Gaveta);
    i.WriteBool("INF", "SinalInvertidoGaveta", INF_SinalInvertidoGaveta);
    i.WriteInteger("Scanner", "ModeloScanner", Scanner_Modelo);
    i.WriteInteger("Scanner", "Porta", Scanner_Porta);
    i.WriteInteger("Scanner", "TempoResposta", Scanner_TempoResposta);
    // Most of the scale's setters only store. After SetBalanca_Porta, for instance, a call to
    // SetBalanca_Timeout writes both the port and the timeout.
    i.WriteInteger("Balanca", "ModeloBalanca", Balanca_ModeloBalanca);
    i.WriteInteger("Balanca", "Handshake", Balanca_Handshake);
    i.WriteInteger("Balanca", "Paridade", Balanca_Paridade);
    i.WriteInteger("Balanca", "BitsParada", Balanca_BitsParada);
    i.WriteInteger("Balanca", "BitsDados", Balanca_BitsDados);
    i.WriteInteger("Balanca", "TaxaBits", Balanca_TaxaBits);
    i.WriteString("Balanca", "Porta", Balanca_Porta);
    i.WriteInteger("Balanca", "Timeout", Balanca_Timeout);
    i.WriteInteger("TEF", "PortaPinpad", Pinpad_Porta);
    i.WriteInteger("TEF", "QrCode", ExibirQrCode);
    i.WriteBool("TEF", "ValidarStatusImpressora", TEF_ValidarStatusImpressora);
    i.WriteBool("TEF", "DesativarTEF", DesativarTEF);
    i.WriteString("OpcoesGerais", "Skin", Skin);
    i.WriteInteger("OpcoesGerais", "ChaveConjunto", ChaveConjunto);
    // Flushed once, after the last key, rather than after each one.
    i.UpdateFile();
}

// Reads from the INI object, not from the fields, so a value that was only stored is not seen here
// until Gravar has run. It serves keys that have no field.
std::string TConfiguracoes::ReadString(std::string_view secao, std::string_view chave,
                                       std::string_view padrao) const {
    return ini_.ReadString(secao, chave, padrao);
}

// Builds the port text from the one or two fields that belong to the connection type and ignores
// the others. A USB printer without a driver name gives plain "USB". A type number outside the
// enum falls to the default branch and uses the serial port.
std::string TConfiguracoes::GetPortaINFPosPrinter() const {
    switch (INF_Tipo) {
    case tcTCP: return rtl::Format("tcp:%s:%d", {INF_EnderecoTcp, INF_PortaTcp});
    case tcRaw: return "RAW:" + INF_ImpressoraGrafico;
    case tcUSB: return INF_DriverUSB.empty() ? std::string("USB") : "USB:" + INF_DriverUSB;
    default: return INF_PortaSerial;
    }
}

namespace {
// Returns the holder itself by reference, so that Configuracoes can fill it and
// LiberarConfiguracoes empty it. Being a local static, it is ready on the first call, even one
// made while other globals are being initialised.
std::unique_ptr<TConfiguracoes>& ConfiguracaoTerminal() {
    static std::unique_ptr<TConfiguracoes> c;
    return c;
}
}  // namespace

// The reference is good only until LiberarConfiguracoes; after that, ask again rather than use a
// kept one.
TConfiguracoes& Configuracoes() {
    if (!ConfiguracaoTerminal()) ConfiguracaoTerminal() = std::make_unique<TConfiguracoes>();
    return *ConfiguracaoTerminal();
}

// Does not write first: values that were only stored are dropped with the object. Calling it when
// nothing was created does nothing.
void LiberarConfiguracoes() { ConfiguracaoTerminal().reset(); }

}  // namespace quarv::pdv

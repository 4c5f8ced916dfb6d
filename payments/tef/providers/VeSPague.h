#pragma once
// The V&SPague TEF client's messages: an outside program on a TCP port that
// speaks in named parameters, one line each ("name" = the value in double
// quotes). The command object with its typed readers and writers, the text
// of a message on the wire both ways (texts here are UTF-8; the bytes on the
// wire are Windows-1252, the transport converts), the lists and dates inside
// values, and the reply of a finished transaction mapped onto the common
// reply model.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "payments/tef/TEFComum.h"
#include "platform/rtl/DateTime.h"

namespace quarv::tef {

// What ends every message, both ways.
inline constexpr std::string_view TerminadorVeSPague = "\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t";

class TREZoTEFDVeSPagueCmd {
public:
    // Empties the parameters; the sequence cache goes back to 0 and the
    // message is no collection step.
    void Clear();

    bool IsColeta() const { return isColeta_; }
    void SetIsColeta(bool v) { isColeta_ = v; }
    // The parameter lines, name=value with the value quoted (bytes outside
    // 32..127 of received values as "\xHH").
    const std::vector<std::string>& Params() const { return params_; }

    std::string Servico() const { return GetParamString("servico"); }
    // A new service request: no parameters but the next sequence number,
    // status 1 and the service's name.
    void SetServico(const std::string& nome);
    // The status: "automacao_coleta_retorno" in a collection step, else
    // "retorno".
    int64_t Retorno() const;
    void SetRetorno(int64_t n);
    // The sequence number ("automacao_coleta_sequencial" in a collection
    // step, else "sequencial"), read once and cached.
    int Sequencial();
    void SetSequencial(int n);
    int SequencialServico() const { return sequencialServico_; }

    // The message as sent: the lines, each followed by CR LF, with every
    // escape turned back into its character (the terminator is not in it).
    std::string FrameEnvio() const;
    // A received message (terminator removed) as the parameters: a value may
    // hold line breaks; it ends only at a quote followed by a line break.
    void SetFrameEnvio(std::string_view frame);

    // The value, trimmed, without one leading and one trailing quote, its
    // escapes decoded.
    std::string GetParamString(std::string_view nome) const;
    int64_t GetParamInteger(std::string_view nome) const;
    // "," or "." as the decimal separator; 0 when not a number.
    double GetParamDouble(std::string_view nome) const;
    rtl::TDateTime GetParamDateTime(std::string_view nome) const;
    std::vector<std::string> GetParamStrings(std::string_view nome) const;

    void AddParamString(std::string_view nome, std::string_view texto);
    void AddParamInteger(std::string_view nome, int64_t v);
    void AddParamDouble(std::string_view nome, double v);
    // Tipo 'D' "yyyy-mm-dd", 'H' or 'T' "hh:nn:ss.zzz", else both.
    void AddParamDateTime(std::string_view nome, rtl::TDateTime v, char Tipo = 'D');
    void AddParamStrings(std::string_view nome, const std::vector<std::string>& lista);

private:
    int Indice(std::string_view nome) const;
    const std::string* Valor(std::string_view nome) const;
    const char* NomeSequencial() const { return isColeta_ ? "automacao_coleta_sequencial" : "sequencial"; }
    const char* NomeRetorno() const { return isColeta_ ? "automacao_coleta_retorno" : "retorno"; }

    bool isColeta_ = false;
    std::vector<std::string> params_;
    struct TEntradaIndice {
        size_t Hash = 0;
        uint32_t Tamanho = 0;
        int Linha = -1;   // -1: free
    };
    mutable std::vector<TEntradaIndice> indice_;   // the lines by name (see Indice)
    int sequencial_ = 0;
    int sequencialServico_ = 0;
};

// The readers' conversions of a value's text.
// The text trimmed, one leading and one trailing quote removed, escapes decoded.
std::string TextoParamVeSPague(std::string_view valor);
// "yyyy-mm-dd" or "dd/mm/yyyy" and/or "hh:nn:ss.zzz"; 0 when it is neither.
rtl::TDateTime DataHoraVeSPague(std::string_view texto);
// A number with "," or "." as the decimal separator; 0 when it is none.
double NumeroVeSPague(std::string_view texto);
// The items of a list value ("a";"b";"c", already unquoted once).
std::vector<std::string> ListaVeSPague(std::string_view valor);

// The reply of a V&SPague transaction: lines "name = value" keyed by the
// parameter names, the values stored escaped; always approved.
class TREZoTEFDRespVeSPague : public TREZoTEFDResp {
public:
    bool TransacaoAprovada() const override { return true; }
    void ConteudoToProperty() override;
    // The parameter's value (as received, quotes and escapes decoded) stored
    // escaped under its name.
    void GravaInformacao(std::string_view PalavraChave, std::string_view Informacao);
};

}  // namespace quarv::tef

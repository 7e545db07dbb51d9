# cmake -DOUT=file -DPARTS=a^b^c -P Concat.cmake : writes the parts one after another.
string(REPLACE "^" ";" _parts "${PARTS}")
file(WRITE ${OUT}.tmp "")
foreach(_p ${_parts})
  file(READ ${_p} _text)
  file(APPEND ${OUT}.tmp "${_text}\n")
endforeach()
file(RENAME ${OUT}.tmp ${OUT})

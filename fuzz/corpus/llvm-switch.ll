define i32 @_Z8dispatchi(i32 %k) {
entry:
  switch i32 %k, label %other [ i32 0, label %b
    i32 1, label %a i32 2, label %b ]
a:
  ret i32 1
b:
  br label %other
other:
  ret i32 -1
}
